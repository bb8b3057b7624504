/*
 * Judges access to a folder by asking the kernel through access(), so an answer holds only for the
 * moment of the call. startAccessing grants nothing itself: it repeats that test and refuses any
 * URL that is not a local file.
 */
#include "platform/linux/launching/LocalFolderAccess.h"

#include "platform/linux/launching/SandboxDetection.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

bool LocalFolderAccess::isSandboxed() const {
    return SandboxDetection::isSandboxed();
}

bool LocalFolderAccess::canRead(const QString& path) const {
    const QByteArray name = QFile::encodeName(path);
    return ::access(name.constData(), R_OK) == 0;
}

QString LocalFolderAccess::whyUnreadable(const QString& path) const {
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), R_OK) == 0)
        return {};
    // errno still holds the reason access() failed, as no other call has run since.
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool LocalFolderAccess::startAccessing(const QUrl& folder) {
    return folder.isLocalFile() && canRead(folder.toLocalFile());
}

void LocalFolderAccess::stopAccessing(const QUrl&) {
    // Readability is the user's; there is nothing to give back.
}
