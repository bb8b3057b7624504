/*
 * Decides whether typed text can serve as a web link, and completes it where needed. Validation
 * parses the normalised form, so both follow the same rules. The host and port test comes first in
 * normalising, because the URL parser would take "localhost:8080" for a scheme with a path.
 */
#include "LinkInput.h"

#include <QRegularExpression>
#include <QUrl>

namespace LinkInput {

namespace {
bool parses(const QString& text) {
    return QUrl(text, QUrl::StrictMode).isValid();
}

bool isIPv4(QStringView text) {
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (QStringView part : parts) {
        bool ok = false;
        // toUInt() gives 0 for text that is no number, which passes the range test; `ok` catches
        // it.
        if (part.isEmpty() || part.size() > 3 || part.toUInt(&ok) > 255 || !ok)
            return false;
    }
    return true;
}
} // namespace

bool isHostAndPort(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[^:/?#\\[\\]@\\s]+):([0-9]{1,5})(?:[/?#].*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    // At most five digits match, so the number cannot overflow; 99999 gets this far and is
    // refused.
    const uint port = match.capturedView(2).toUInt();
    if (port < 1 || port > 65535)
        return false;
    const QStringView host = match.capturedView(1);
    if (host.startsWith(u'['))
        return QUrl(QStringLiteral("https://") + text, QUrl::StrictMode).isValid();
    // "tel:12345" has the right form too, but "tel" is none of these hosts, so it stays a scheme.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || isIPv4(host) ||
           (host.contains(u'.') && !host.startsWith(u'.') && !host.endsWith(u'.'));
}

QString normalizedLinkInput(const QString& text) {
    const QString trimmed = text.trimmed();
    if (isHostAndPort(trimmed))
        return QStringLiteral("https://") + trimmed;
    // Text with "://" already has a scheme; a second in front would only hide what is wrong with
    // it.
    if (trimmed.isEmpty() || parses(trimmed) || trimmed.contains(QLatin1String("://")))
        return trimmed;
    return QStringLiteral("https://") + trimmed;
}

bool isValidLinkInput(const QString& text) {
    return !text.trimmed().isEmpty() && parses(normalizedLinkInput(text));
}

} // namespace LinkInput
