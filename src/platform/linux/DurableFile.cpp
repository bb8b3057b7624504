#include "DurableFile.h"

#include "platform/UniqueFd.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The rename of a replaced file reaches the disk with its folder.
bool syncFolder(const QString& folder) {
    const UniqueFd dir(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.isValid() && ::fsync(dir.get()) == 0;
}

} // namespace

bool DurableFile::replace(const QString& path, const QByteArray& text, QString& error) {
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses fails here and not in a
    // flush whose failure QSaveFile would not notice.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // A short write is followed by another, which says why the disk took no more.
    qint64 written = 0;
    while (written < text.size()) {
        const qint64 step = file.write(text.constData() + written, text.size() - written);
        if (step <= 0)
            break;
        written += step;
    }
    if (written != text.size()) {
        error = QStringLiteral("cannot write %1: %2")
                    .arg(path, file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QStringLiteral("only %1 of %2 bytes were written")
                                         .arg(written)
                                         .arg(text.size()));
        file.cancelWriting();
        return false;
    }
    struct stat status {};
    if (::fsync(file.handle()) != 0) {
        error = QStringLiteral("cannot write %1: %2").arg(path, systemError());
        file.cancelWriting();
        return false;
    }
    if (::fstat(file.handle(), &status) != 0 || status.st_size != text.size()) {
        error = QStringLiteral("cannot write %1: the written file is incomplete").arg(path);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}
