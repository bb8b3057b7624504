#include "FileLock.h"

#include "UniqueFd.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The locks of this process held by path, for counted holds.
struct Shared {
    int descriptor = -1;
    int holds = 0;
};
QMutex sharedMutex;
QHash<QString, Shared>& sharedLocks() {
    static QHash<QString, Shared> locks;
    return locks;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The holder's process ID as the file names it, or 0.
qint64 holderOf(int descriptor) {
    char text[64];
    const ssize_t n = ::pread(descriptor, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    const QByteArray firstLine = QByteArray(text, n).split('\n').first();
    bool ok = false;
    const qint64 pid = firstLine.toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

void nameHolder(int descriptor) {
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    // The name is for people and older versions; the lock holds without it.
    // Never synced: other processes read it from memory, and a crash both
    // ends the lock and leaves a file that is taken over whatever it holds.
    if (::ftruncate(descriptor, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written =
        ::pwrite(descriptor, text.constData(), size_t(text.size()), 0);
}

// Opens and locks the file at `path`: the descriptor, or -1 with `result` and `error` set.
int acquire(const QString& path, FileLock::Result& result, QString& error) {
    const QByteArray name = QFile::encodeName(path);
    // A holder that releases deletes the file, and one that comes next may
    // have opened it before: lock again until the path names the locked file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Never through a link, and never waiting on a FIFO planted there.
        UniqueFd descriptor(
            ::open(name.constData(),
                   O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
        struct stat opened {};
        if (!descriptor.isValid() || ::fstat(descriptor.get(), &opened) != 0) {
            const int why = errno;
            result = FileLock::Result::refused;
            if (why == ELOOP)
                error = QStringLiteral("%1 is a symbolic link, not a lock file").arg(path);
            else if (why == EISDIR)
                error = QStringLiteral("%1 is a folder, not a lock file").arg(path);
            else
                error = QStringLiteral("cannot open %1: %2").arg(path, systemError(why));
            return -1;
        }
        if (!S_ISREG(opened.st_mode)) {
            result = FileLock::Result::refused;
            error = QStringLiteral("%1 is not a regular file, not a lock file").arg(path);
            return -1;
        }
        if (::flock(descriptor.get(), LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            if (why == EWOULDBLOCK) {
                result = FileLock::Result::busy;
                const qint64 holder = holderOf(descriptor.get());
                error = holder ? QStringLiteral("%1 is locked by process %2").arg(path).arg(holder)
                               : QStringLiteral("%1 is locked by another process").arg(path);
            } else {
                result = FileLock::Result::refused;
                error = QStringLiteral("cannot lock %1: %2").arg(path, systemError(why));
            }
            return -1;
        }
        struct stat named {};
        if (::lstat(name.constData(), &named) != 0 || !sameFile(opened, named))
            continue; // released and deleted in between
        nameHolder(descriptor.get());
        result = FileLock::Result::held;
        return descriptor.release();
    }
    result = FileLock::Result::busy;
    error = QStringLiteral("%1 is locked by another process").arg(path);
    return -1;
}

void release(const QString& path, int descriptor) {
    const QByteArray name = QFile::encodeName(path);
    struct stat held {
    }, named{};
    // Deleted while still locked, so that no one locks a file about to go.
    if (::fstat(descriptor, &held) == 0 && ::lstat(name.constData(), &named) == 0 &&
        sameFile(held, named))
        ::unlink(name.constData());
    ::close(descriptor);
}

} // namespace

FileLock::FileLock(QString path, Sharing sharing) : m_path(std::move(path)), m_sharing(sharing) {}

FileLock::~FileLock() {
    while (m_holds > 0)
        unlock();
}

FileLock::Result FileLock::tryLock(QString& error) {
    if (m_sharing == Sharing::exclusive) {
        if (m_holds == 0) {
            Result result = Result::held;
            m_descriptor = acquire(m_path, result, error);
            if (result != Result::held)
                return result;
        }
        ++m_holds;
        return Result::held;
    }
    const QMutexLocker locker(&sharedMutex);
    Shared& shared = sharedLocks()[m_path];
    if (shared.holds == 0) {
        Result result = Result::held;
        shared.descriptor = acquire(m_path, result, error);
        if (result != Result::held) {
            sharedLocks().remove(m_path);
            return result;
        }
    }
    ++shared.holds;
    ++m_holds;
    return Result::held;
}

void FileLock::unlock() {
    if (m_holds == 0)
        return;
    --m_holds;
    if (m_sharing == Sharing::exclusive) {
        if (m_holds == 0)
            release(m_path, std::exchange(m_descriptor, -1));
        return;
    }
    const QMutexLocker locker(&sharedMutex);
    const auto it = sharedLocks().find(m_path);
    if (it == sharedLocks().end() || --it->holds > 0)
        return;
    release(m_path, it->descriptor);
    sharedLocks().erase(it);
}
