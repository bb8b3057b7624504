#include "AppIconCache.h"

#include "Symbols.h"
#include "catalog/EntryIcon.h"

#include <QFileInfo>

QIcon AppIconCache::icon(const QString& entryPath) {
    if (entryPath.isEmpty())
        return generic();
    auto it = m_icons.find(entryPath);
    if (it == m_icons.end())
        it = m_icons.insert(entryPath, resolve(entryPath));
    return *it;
}

QIcon AppIconCache::generic() {
    const QIcon themed = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return themed.isNull() ? Symbols::icon(QStringLiteral("app")) : themed;
}

QIcon AppIconCache::resolve(const QString& entryPath) {
    const QString name = EntryIcon::iconOf(entryPath);
    if (name.isEmpty())
        return generic();
    if (QFileInfo(name).isAbsolute()) {
        const QIcon fromFile(name);
        return QFileInfo::exists(name) && !fromFile.isNull() ? fromFile : generic();
    }
    const QIcon themed = QIcon::fromTheme(name);
    return themed.isNull() ? generic() : themed;
}
