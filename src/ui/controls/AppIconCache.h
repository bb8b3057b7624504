#pragma once

#include "model/AppInfo.h"

#include <QHash>
#include <QIcon>

// Application icons, resolved the first time they are drawn and kept per
// desktop entry: the entry's Icon key as a theme name or an absolute path,
// else the generic application icon. Nothing is read before a first paint.
class AppIconCache {
public:
    QIcon icon(const QString& entryPath);
    QIcon icon(const AppIcon& appIcon) { return icon(appIcon.sourcePath); }
    static QIcon generic();

private:
    static QIcon resolve(const QString& entryPath);
    // The icon in the image file at `path`, or a null icon.
    static QIcon decoded(const QString& path);
    QHash<QString, QIcon> m_icons;
};
