#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUuid>

// The desktop entries the program writes for sets shown in the desktop's
// application menu: IDs of their own under the program's. They are never
// applications of the catalogue, so a set cannot contain a set.
namespace SetEntryNames {

inline constexpr QByteArrayView idPrefix = "com.trovendale.Vantorelle.set-";

inline QString desktopId(const QUuid& set) {
    return QString::fromLatin1(idPrefix) + set.toString(QUuid::WithoutBraces);
}

// What a set's entry runs, and what a desktop's custom shortcut may run:
// the set named by its id, so that a rename keeps it working.
inline QString launchCommand(const QUuid& set) {
    return QStringLiteral("vantorelle launch --id ") + set.toString(QUuid::WithoutBraces).toUpper();
}

// The desktop file ID, or the file's name, is one of a set's entries.
inline bool isSetEntry(QByteArrayView idOrName) {
    return idOrName.startsWith(idPrefix);
}
inline bool isSetEntry(const QString& idOrName) {
    return idOrName.startsWith(QLatin1String(idPrefix.data(), idPrefix.size()));
}

} // namespace SetEntryNames
