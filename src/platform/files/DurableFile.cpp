/*
 * Writes a text either into a stream or as a whole new file that takes the place of the old one.
 * writeTo() sorts out what the path names: an open descriptor, a FIFO or character device goes to
 * writeStream(), while a regular file or a free name goes to replaceInFolder(). The latter fills a
 * temporary file in the same folder, syncs it and renames it, so the name never shows half a text.
 * Helpers report the reason in `why`, which write() turns into the full message.
 */
#include "DurableFile.h"

#include "UniqueFd.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    // Inode numbers repeat across file systems, so the device has to match too.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// All of `text` into the descriptor; false with errno set.
bool writeAll(int descriptor, QByteArrayView text) {
    qint64 written = 0;
    while (written < text.size()) {
        const ssize_t n =
            ::write(descriptor, text.constData() + written, size_t(text.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) { // a descriptor handed over non-blocking
            // Waits without a time limit until the descriptor takes more, instead of spinning on
            // EAGAIN.
            pollfd ready{descriptor, POLLOUT, 0};
            ::poll(&ready, 1, -1);
            continue;
        }
        if (n < 0)
            return false;
        if (n == 0) {
            // A write of nothing sets no errno, so one is supplied for the callers that report it.
            errno = ENOSPC;
            return false;
        }
        written += n;
    }
    return true;
}

bool writeAll(int descriptor, const QByteArrayList& pieces) {
    // Stops at the first piece that fails, leaving its errno for the caller.
    return std::all_of(pieces.begin(), pieces.end(), [descriptor](const QByteArray& piece) {
        return writeAll(descriptor, piece);
    });
}

// A reader that goes away is an error to report, not a signal that ends the program.
bool writeStream(int descriptor, const QByteArrayList& text, QString& why) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // Blocked for this thread only; a write to a closed pipe then returns EPIPE and leaves the
    // signal pending.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const bool written = writeAll(descriptor, text);
    // Kept now, because the signal calls below may change errno.
    const int error = errno;
    if (!written && error == EPIPE) {
        const timespec now{0, 0};
        // Takes the pending SIGPIPE away before the old mask returns, or it would be delivered
        // then. The zero timeout keeps this from waiting when none is pending.
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!written)
        why = error == EPIPE ? QStringLiteral("its reader closed it") : systemError(error);
    return written;
}

// The descriptor that `-`, /dev/stdout, /dev/stderr or /dev/fd/N stands for, or -1.
int namedDescriptor(const QString& path) {
    if (path == QLatin1String("-") || path == QLatin1String("/dev/stdout"))
        return STDOUT_FILENO;
    if (path == QLatin1String("/dev/stderr"))
        return STDERR_FILENO;
    for (const QLatin1String prefix :
         {QLatin1String("/dev/fd/"), QLatin1String("/proc/self/fd/")}) {
        if (!path.startsWith(prefix))
            continue;
        const QString number = path.mid(prefix.size());
        bool ok = false;
        const int descriptor = number.toInt(&ok);
        // Only the plain spelling counts: "/dev/fd/3" gives 3, while "/dev/fd/03" and "/dev/fd/+3"
        // are treated as ordinary paths.
        if (ok && descriptor >= 0 && number == QString::number(descriptor))
            return descriptor;
    }
    return -1;
}

QString temporaryName(const QByteArray& name) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix +=
            QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return QFile::decodeName(name) + u'.' + suffix;
}

// Writes `text` into a new file in `folder` and puts it in place of `name`:
// over `replaced` (the file found there, which must still be there), or,
// with none, only where nothing is.
bool replaceInFolder(int folder, const QByteArray& name, const struct stat* replaced,
                     const QByteArrayList& text, QString& why) {
    if (replaced) {
        struct stat there {};
        // Links are not followed here, so a link put in place of the file has an inode of its own
        // and counts as a replacement.
        if (::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(there, *replaced)) {
            why = QStringLiteral("it was replaced while being written");
            return false;
        }
        // As before: a file that is not writable is not replaced behind its back.
        if (::faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0) {
            why = systemError(errno);
            return false;
        }
    }
    QByteArray temporary;
    UniqueFd file;
    // O_EXCL guarantees a file made by this call. A name already taken leads to another try with
    // new letters, while any other error ends the loop with its errno intact.
    for (int attempt = 0; attempt < 100 && !file.isValid(); ++attempt) {
        temporary = QFile::encodeName(temporaryName(name));
        file = UniqueFd(::openat(folder, temporary.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.isValid() && errno != EEXIST)
            break;
    }
    if (!file.isValid()) {
        why = systemError(errno);
        return false;
    }
    // Every failure from here on must remove the temporary file. Callers turn errno into text in
    // the argument, before unlinkat() can overwrite it.
    const auto fail = [&](const QString& reason) {
        ::unlinkat(folder, temporary.constData(), 0);
        why = reason;
        return false;
    };
    // A replaced file of mode 0640 stays 0640; a new one keeps 0666 less the umask.
    if (replaced && ::fchmod(file.get(), replaced->st_mode & 07777) != 0)
        return fail(systemError(errno));
    if (!writeAll(file.get(), text))
        return fail(systemError(errno));
    struct stat written {};
    // The contents must be on disk before the rename, or a crash could leave the name pointing at
    // an incomplete file.
    if (::fsync(file.get()) != 0)
        return fail(systemError(errno));
    if (::fstat(file.get(), &written) != 0 || written.st_size != DurableFile::sizeOf(text))
        return fail(QStringLiteral("the written file is incomplete"));
    file.reset();
    int renamed = 0;
    if (replaced) {
        // The rename swaps the name in one step: a reader opens either the old file or the new
        // one.
        renamed = ::renameat(folder, temporary.constData(), folder, name.constData());
    } else {
        // Whatever appeared there in between (a link planted there) is never replaced.
        renamed =
            ::renameat2(folder, temporary.constData(), folder, name.constData(), RENAME_NOREPLACE);
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // Without support for RENAME_NOREPLACE a hard link serves, as it too fails with EEXIST
            // when the name is taken. The file then has two names, and the temporary one is
            // removed.
            renamed = ::linkat(folder, temporary.constData(), folder, name.constData(), 0);
            if (renamed == 0)
                ::unlinkat(folder, temporary.constData(), 0);
        }
    }
    if (renamed != 0)
        return fail(errno == EEXIST ? QStringLiteral("a file appeared there while it was written")
                                    : systemError(errno));
    ::fsync(folder); // the rename reaches the disk with its folder
    return true;
}

bool writeTo(const QString& path, const QByteArrayList& text, DurableFile::Target target,
             QString& why) {
    const bool exported = target == DurableFile::Target::exportedFile;
    // Only an export gives these names a special meaning; for another target "-" is a file called
    // "-".
    if (const int descriptor = exported ? namedDescriptor(path) : -1; descriptor >= 0) {
        struct stat status {};
        if (::fstat(descriptor, &status) != 0) {
            why = QStringLiteral("descriptor %1 is not open").arg(descriptor);
            return false;
        }
        // The descriptor belongs to the program and stays open afterwards.
        return writeStream(descriptor, text, why);
    }
    const QByteArray name = QFile::encodeName(path);
    // The kernel follows the links, with its protections; nothing is opened for use yet.
    const UniqueFd found(::open(name.constData(), O_PATH | O_CLOEXEC));
    if (!found.isValid()) {
        if (errno != ENOENT) {
            why = systemError(errno);
            return false;
        }
        // ENOENT means either a free name or a link whose target is missing; lstat() sees the link
        // itself and tells them apart.
        struct stat link {};
        if (::lstat(name.constData(), &link) == 0) {
            why = QStringLiteral("it is a link to a file that does not exist");
            return false;
        }
        const QFileInfo info(path);
        const QByteArray fileName = QFile::encodeName(info.fileName());
        const UniqueFd folder(::open(QFile::encodeName(info.absolutePath()).constData(),
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // A path ending in '/' has an empty file name, so there is nothing to create.
        if (fileName.isEmpty() || !folder.isValid()) {
            why = fileName.isEmpty() ? QStringLiteral("it names no file") : systemError(errno);
            return false;
        }
        return replaceInFolder(folder.get(), fileName, nullptr, text, why);
    }
    struct stat status {};
    if (::fstat(found.get(), &status) != 0) {
        why = systemError(errno);
        return false;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(found.get());
    if (S_ISREG(status.st_mode)) {
        // Replaced where it is: beside the file the link names, the link kept.
        char resolved[PATH_MAX];
        // The kernel's link for the open descriptor gives the path with all links resolved.
        const ssize_t length = ::readlink(self.constData(), resolved, sizeof resolved);
        // A completely filled buffer may hold a truncated path, so it is refused. readlink() adds
        // no terminating null, hence the explicit length below.
        if (length <= 0 || length == sizeof resolved || resolved[0] != '/') {
            why = QStringLiteral("its location cannot be found");
            return false;
        }
        const QByteArray real(resolved, length);
        const qsizetype slash = real.lastIndexOf('/');
        // "/etc/app.conf" splits at 4 into "/etc" and "app.conf"; "/notes" splits at 0, where the
        // folder would be empty and "/" is used.
        const UniqueFd folder(::open(slash == 0 ? "/" : real.left(slash).constData(),
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isValid()) {
            why = systemError(errno);
            return false;
        }
        // Passing the status lets replaceInFolder() check that the name still leads to the file
        // found above.
        return replaceInFolder(folder.get(), real.mid(slash + 1), &status, text, why);
    }
    if (S_ISDIR(status.st_mode)) {
        why = QStringLiteral("it is a folder");
        return false;
    }
    if (!exported || !(S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
        why = exported ? QStringLiteral("it is neither a regular file, a FIFO nor a character "
                                        "device")
                       : QStringLiteral("it is not a regular file");
        return false;
    }
    // Opened again, for writing, the very file found: never created nor truncated.
    const UniqueFd stream(::open(self.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!stream.isValid()) {
        // Opening a FIFO for writing without blocking fails with ENXIO when it has no reader,
        // where a blocking open would wait for one.
        why = errno == ENXIO ? QStringLiteral("no program is reading from it") : systemError(errno);
        return false;
    }
    ::fcntl(stream.get(), F_SETFL, ::fcntl(stream.get(), F_GETFL) & ~O_NONBLOCK);
    // Non-blocking mode served only the open; with it cleared, a slow reader makes the writes
    // wait.
    return writeStream(stream.get(), text, why);
}

} // namespace

bool DurableFile::write(const QString& path, const QByteArray& text, Target target,
                        QString& error) {
    return write(path, QByteArrayList{text}, target, error);
}

bool DurableFile::write(const QString& path, const QByteArrayList& pieces, Target target,
                        QString& error) {
    QString why;
    if (writeTo(path, pieces, target, why))
        return true;
    // `error` is set only on failure and keeps its former value otherwise.
    error = QStringLiteral("cannot write %1: %2").arg(path, why);
    return false;
}

qint64 DurableFile::sizeOf(const QByteArrayList& pieces) {
    // Summed in 64 bits, to be compared with the size of the finished file.
    qint64 size = 0;
    for (const QByteArray& piece : pieces)
        size += piece.size();
    return size;
}
