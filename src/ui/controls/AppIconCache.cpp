#include "AppIconCache.h"

#include "Symbols.h"
#include "catalog/DesktopEntryFile.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 largestEntry = 1 << 20; // an entry is a few KB; refuse to read a huge file
}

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
    QFile file(entryPath);
    if (file.size() > largestEntry || !file.open(QIODevice::ReadOnly))
        return generic();
    const auto entry = DesktopEntryFile::parse(file.readAll());
    if (!entry)
        return generic();
    const auto name = entry->string("Desktop Entry", "Icon");
    if (!name || name->isEmpty())
        return generic();
    if (QFileInfo(*name).isAbsolute()) {
        const QIcon fromFile(*name);
        return QFileInfo::exists(*name) && !fromFile.isNull() ? fromFile : generic();
    }
    const QIcon themed = QIcon::fromTheme(*name);
    return themed.isNull() ? generic() : themed;
}
