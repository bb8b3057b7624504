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
    QUuid id;
    QString name;
    QString bundleIdentifier;
    AppIcon icon;
    std::optional<QUrl> url;
    std::optional<QString> version;

    friend bool operator==(const AppInfo&, const AppInfo&) = default;
};

inline size_t qHash(const AppInfo& info, size_t seed = 0) {
    return qHashMulti(seed, info.id, info.name, info.bundleIdentifier, info.icon,
                      info.url.value_or(QUrl()), info.version.value_or(QString()),
                      info.url.has_value(), info.version.has_value());
}
