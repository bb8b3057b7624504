#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

// Where an application's icon comes from: the desktop entry at this path, or
// nothing (the generic application icon). The window resolves it to an image
// when it first draws it, so decoding a catalogue reads no file.
struct AppIcon {
    QString sourcePath;

    static AppIcon forFile(const QString& path) { return {path}; }
    bool isGeneric() const { return sourcePath.isEmpty(); }
    friend bool operator==(const AppIcon&, const AppIcon&) = default;
};

inline size_t qHash(const AppIcon& icon, size_t seed = 0) {
    return qHash(icon.sourcePath, seed);
}

// One installed application as the catalogue sees it.
struct AppInfo {
    // A new random UUID at every scan: it tells rows of one catalogue apart and
    // never identifies the application across scans (bundleIdentifier does).
    QUuid id;
    // The display name: the entry's localised Name, else Name, else the ID.
    QString name;
    // The application ID: the desktop file ID of the winning entry.
    QString bundleIdentifier;
    // Where the icon comes from (the entry's path), resolved when drawn.
    AppIcon icon;
    // The file URL of the desktop entry that won the lookup, as found.
    std::optional<QUrl> url;
    // The application's version. The scan sets none (an entry's Version key is
    // the version of the entry format, not of the application); kept so that a
    // cached catalogue carrying one reads and writes back unchanged.
    std::optional<QString> version;

    friend bool operator==(const AppInfo&, const AppInfo&) = default;
};

inline size_t qHash(const AppInfo& info, size_t seed = 0) {
    return qHashMulti(seed, info.id, info.name, info.bundleIdentifier, info.icon,
                      info.url.value_or(QUrl()), info.version.value_or(QString()),
                      info.url.has_value(), info.version.has_value());
}
