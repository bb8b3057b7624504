/*
 * Translates between desktop file IDs and systemd unit names, and picks unit names out of cgroup
 * text. Going out, an ID is escaped and set into a scope name; coming back, a unit name is cut at
 * its dashes and the pieces are joined into candidate IDs. Both directions lean on escape()
 * writing a dash as \x2d, which keeps it apart from the dashes between parts. The functions share
 * no state.
 */
#include "platform/linux/signals/SystemdUnitNames.h"

#include <QByteArray>
#include <QList>

namespace SystemdUnitNames {

// Works on UTF-8 bytes, not characters, so "é" becomes \xc3\xa9. The cast to unsigned char keeps
// bytes from 0x80 up from turning negative, and the padding gives the two digits that unescape()
// reads: a newline becomes \x0a.
QString escape(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QByteArray result;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == ':' || c == '_' || (c == '.' && i > 0);
        if (c == '/')
            result += '-';
        else if (plain)
            result += c;
        else
            result += "\\x" +
                      QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
    }
    return QString::fromLatin1(result);
}

QString unescape(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QByteArray result;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Both hex digits must be there; an incomplete or malformed escape is copied as it stands.
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x') {
            bool ok = false;
            const int value = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                result += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        result += bytes[i];
    }
    // Decoded only now, because one character may be spread over several escapes.
    return QString::fromUtf8(result);
}

QString launchScope(const QString& desktopId, qint64 pid) {
    // The ID cannot disturb the second arg(): escape() has turned any '%' into \x25. For
    // "text-editor" and 42 this gives `app-vantorelle-text\x2deditor-42.scope`.
    return QStringLiteral("app-vantorelle-%1-%2.scope").arg(escape(desktopId)).arg(pid);
}

namespace {

// The IDs made of the dash-separated parts [from, end) of the unit's name,
// with "app" and at least nothing else before them. Splitting before undoing
// escapes keeps an escaped dash inside its part.
QStringList idsEndingAt(const QStringList& parts, qsizetype end) {
    QStringList ids;
    // With the parts app, gnome, foo, 7 and end 3, this gives "gnome-foo", then "foo".
    for (qsizetype from = 1; from < end; ++from) {
        QStringList idParts;
        for (qsizetype i = from; i < end; ++i)
            idParts.append(unescape(parts[i]));
        ids.append(idParts.join(QLatin1Char('-')));
    }
    return ids;
}

} // namespace

QStringList idsNamedBy(const QString& unit) {
    if (!unit.startsWith(QLatin1String("app-")))
        return {};
    if (unit.endsWith(QLatin1String(".scope"))) {
        // The part after the ID is the launcher's random or process number.
        const QStringList parts = unit.chopped(6).split(QLatin1Char('-'));
        if (parts.size() < 3 || parts.last().isEmpty())
            return {};
        return idsEndingAt(parts, parts.size() - 1);
    }
    if (unit.endsWith(QLatin1String(".service"))) {
        const QString name = unit.chopped(8).section(QLatin1Char('@'), 0, 0);
        const QStringList parts = name.split(QLatin1Char('-'));
        if (parts.size() < 2)
            return {};
        return idsEndingAt(parts, parts.size());
    }
    return {};
}

bool isUnitOf(const QString& unit, const QString& desktopId) {
    // `app-.service` yields an empty candidate, which an empty desktopId would otherwise match.
    return !desktopId.isEmpty() && idsNamedBy(unit).contains(desktopId);
}

QStringList unitsInCgroupText(const QByteArray& text) {
    QStringList units;
    for (const QByteArray& line : text.split('\n')) {
        // hierarchy-ID:controllers:path
        const qsizetype slash = line.indexOf(":/");
        if (slash < 0)
            continue;
        const QString path = QString::fromUtf8(line.mid(slash + 1));
        // Slices are passed over; `0::/user.slice/app-foo-7.scope` gives only `app-foo-7.scope`.
        // Several hierarchies may repeat a path, hence the check for duplicates.
        for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if ((component.endsWith(QLatin1String(".scope")) ||
                 component.endsWith(QLatin1String(".service"))) &&
                !units.contains(component))
                units.append(component);
        }
    }
    return units;
}

} // namespace SystemdUnitNames
