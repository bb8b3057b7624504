#include "EntryIcon.h"

#include "DesktopEntryFile.h"
#include "platform/files/BoundedFile.h"

#include <QFile>
#include <fcntl.h>

namespace {
constexpr qint64 largestEntry = 1 << 20; // an entry is a few KB; refuse to read a huge file
}

namespace EntryIcon {

QString iconOf(const QString& entryPath) {
    // Read when it is drawn, on the window's thread: never waiting on a FIFO.
    const BoundedFile::Contents contents =
        BoundedFile::read(AT_FDCWD, QFile::encodeName(entryPath).constData(), largestEntry);
    if (!contents.bytes)
        return {};
    const auto entry = DesktopEntryFile::parse(*contents.bytes);
    if (!entry)
        return {};
    return entry->string("Desktop Entry", "Icon").value_or(QString());
}

} // namespace EntryIcon
