#include "EntryIcon.h"

#include "DesktopEntryFile.h"

#include <QFile>

namespace {
constexpr qint64 largestEntry = 1 << 20; // an entry is a few KB; refuse to read a huge file
}

namespace EntryIcon {

QString iconOf(const QString& entryPath) {
    QFile file(entryPath);
    if (file.size() > largestEntry || !file.open(QIODevice::ReadOnly))
        return {};
    const auto entry = DesktopEntryFile::parse(file.readAll());
    if (!entry)
        return {};
    return entry->string("Desktop Entry", "Icon").value_or(QString());
}

} // namespace EntryIcon
