#include "EntryFiles.h"

#include "LogChannel.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace EntryFiles {

namespace {

// The open entry's size when it is a regular file of at most maxSize bytes.
std::optional<qint64> readableSize(int descriptor, const QString& path) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return std::nullopt; // a folder under an entry's name is simply not an entry
    if (!S_ISREG(status.st_mode)) {
        qCWarning(trovendaleLog, "Skipping %s: not a regular file", qUtf8Printable(path));
        return std::nullopt;
    }
    if (status.st_size > maxSize) {
        qCWarning(trovendaleLog, "Skipping %s: larger than 1 MiB", qUtf8Printable(path));
        return std::nullopt;
    }
    return qint64(status.st_size);
}

// The rule itself: the open descriptor and the size of a file to read.
UniqueFd openChecked(int folder, const char* name, const QString& path, qint64& size) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    UniqueFd descriptor(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!descriptor.isValid())
        return descriptor;
    if (const auto readable = readableSize(descriptor.get(), path))
        size = *readable;
    else
        descriptor.reset();
    return descriptor;
}

} // namespace

UniqueFd open(int folder, const char* name, const QString& path) {
    qint64 size = 0;
    return openChecked(folder, name, path, size);
}

std::optional<QByteArray> read(int folder, const char* name, const QString& path) {
    qint64 size = 0;
    const UniqueFd descriptor = openChecked(folder, name, path, size);
    if (!descriptor.isValid())
        return std::nullopt;
    // One byte more than the size tells a file that grew since from one read whole.
    QByteArray bytes(size + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        const ssize_t n =
            ::read(descriptor.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        filled += n;
        if (filled == bytes.size()) {
            if (filled > maxSize) {
                qCWarning(trovendaleLog, "Skipping %s: larger than 1 MiB", qUtf8Printable(path));
                return std::nullopt;
            }
            bytes.resize(qMin(bytes.size() * 2, maxSize + 1));
        }
    }
    bytes.truncate(filled);
    return bytes;
}

bool isReadable(const QString& path) {
    return open(AT_FDCWD, QFile::encodeName(path).constData(), path).isValid();
}

} // namespace EntryFiles
