#include "platform/linux/instance/RuntimeFolder.h"

#include "platform/files/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeFolder {

namespace {

// The folder Qt falls back on, /tmp/runtime-<user>, made as Qt makes it but
// without Qt's warning, which every command would print: the checks below
// judge it like any other.
QString fallbackPath() {
    const passwd* user = ::getpwuid(::geteuid());
    if (!user || !user->pw_name || !*user->pw_name)
        return {};
    const QString path =
        QDir::tempPath() + QStringLiteral("/runtime-") + QFile::decodeName(user->pw_name);
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    return path;
}

} // namespace

QString privatePath(QString& why) {
    // The session's folder when it names one, as it is: never another in its
    // place. Without one, the private folder Qt makes in /tmp; Qt gives none
    // when that belongs to another user, and a relative or empty name would
    // put the file in a shared folder.
    QString path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (path.isEmpty())
        path = fallbackPath();
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
        why = QStringLiteral("no private runtime folder (XDG_RUNTIME_DIR is not set, and none "
                             "could be made in its place)");
        return {};
    }
    const UniqueFd folder(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!folder.isValid() || ::fstat(folder.get(), &status) != 0) {
        why = QStringLiteral("the runtime folder %1 cannot be opened: %2")
                  .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    if (status.st_uid != ::geteuid()) {
        why = QStringLiteral("the runtime folder %1 belongs to another user").arg(path);
        return {};
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        why = QStringLiteral("the runtime folder %1 is open to other users (mode %2, not 0700)")
                  .arg(path)
                  .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return {};
    }
    return QDir::cleanPath(path);
}

} // namespace RuntimeFolder
