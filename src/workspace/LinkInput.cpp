#include "LinkInput.h"

#include <QUrl>

namespace LinkInput {

namespace {
bool parses(const QString& text) {
    return QUrl(text, QUrl::StrictMode).isValid();
}
} // namespace

QString normalizedLinkInput(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || parses(trimmed) || trimmed.contains(QLatin1String("://")))
        return trimmed;
    return QStringLiteral("https://") + trimmed;
}

bool isValidLinkInput(const QString& text) {
    return !text.trimmed().isEmpty() && parses(normalizedLinkInput(text));
}

} // namespace LinkInput
