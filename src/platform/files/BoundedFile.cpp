#include "BoundedFile.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace BoundedFile {

Opened open(int folder, const char* name, qint64 maxSize) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    UniqueFd descriptor(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!descriptor.isValid())
        return {{}, 0, Refusal::cannotOpen, errno};
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0)
        return {{}, 0, Refusal::cannotOpen, errno};
    if (S_ISDIR(status.st_mode))
        return {{}, 0, Refusal::folder, 0};
    if (!S_ISREG(status.st_mode))
        return {{}, 0, Refusal::notRegular, 0};
    if (status.st_size > maxSize)
        return {{}, 0, Refusal::tooLarge, 0};
    return {std::move(descriptor), qint64(status.st_size), Refusal::none, 0};
}

Outcome read(int folder, const char* name, qint64 maxSize, QByteArray& bytes) {
    const Opened opened = open(folder, name, maxSize);
    if (!opened.descriptor.isValid())
        return {opened.refusal, opened.errorNumber};
    const int descriptor = opened.descriptor.get();
    // One byte more than the size tells a file that grew since from one read
    // whole. Only as much as that is allocated: a file read alone is kept.
    if (bytes.capacity() < opened.size + 1)
        bytes = QByteArray(opened.size + 1, Qt::Uninitialized);
    else
        bytes.resize(opened.size + 1);
    qsizetype filled = 0;
    for (;;) {
        const ssize_t n = ::read(descriptor, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {Refusal::readFailed, errno};
        if (n == 0)
            break;
        filled += n;
        // All the size told, and less than asked: the end, with no read more to
        // learn it (GLib reads as far as the size too). A file that grew since
        // fills the byte more and is read on.
        if (filled >= opened.size && filled < bytes.size())
            break;
        if (filled == bytes.size()) {
            if (filled > maxSize)
                return {Refusal::tooLarge, 0};
            bytes.resize(qMin(bytes.size() * 2, maxSize + 1));
        }
    }
    bytes.truncate(filled);
    return {};
}

Contents read(int folder, const char* name, qint64 maxSize) {
    QByteArray bytes;
    const Outcome outcome = read(folder, name, maxSize, bytes);
    if (outcome.refusal != Refusal::none)
        return {std::nullopt, outcome.refusal, outcome.errorNumber};
    return {std::move(bytes), Refusal::none, 0};
}

QString refusalText(const Contents& contents, qint64 maxSize) {
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("BoundedFile", text);
    };
    switch (contents.refusal) {
    case Refusal::none:
        return {};
    case Refusal::cannotOpen:
    case Refusal::readFailed:
        return QString::fromLocal8Bit(std::strerror(contents.errorNumber));
    case Refusal::folder:
        return tr("it is a folder");
    case Refusal::notRegular:
        return tr("it is not a regular file");
    case Refusal::tooLarge:
        return tr("it is larger than %1 MiB").arg(maxSize / (1024 * 1024));
    }
    return {};
}

} // namespace BoundedFile
