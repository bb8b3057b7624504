#include "AppIconCache.h"

#include "Symbols.h"
#include "catalog/EntryIcon.h"
#include "platform/files/BoundedFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <fcntl.h>

namespace {
constexpr qint64 largestIconFile = 8 * 1024 * 1024;
constexpr qint64 largestIconPixels = 8192LL * 8192;
constexpr int renderedSize = 256; // the largest a tile draws it, on a screen of twice the density
} // namespace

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

QIcon AppIconCache::decoded(const QString& path) {
    // The bytes of a regular file of bounded size, read without waiting: Qt
    // never opens the path itself, so a FIFO or a device named there cannot
    // hold the window.
    const BoundedFile::Contents contents =
        BoundedFile::read(AT_FDCWD, QFile::encodeName(path).constData(), largestIconFile);
    if (!contents.bytes)
        return {};
    QBuffer buffer;
    buffer.setData(*contents.bytes);
    QImageReader reader(&buffer);
    // Drawn at most this large; a vector icon is rendered at that size, and a
    // huge bitmap is not decoded at all.
    const QSize stated = reader.size();
    if (stated.isValid() && qint64(stated.width()) * stated.height() > largestIconPixels)
        return {};
    if (stated.isValid() && (stated.width() > renderedSize || stated.height() > renderedSize))
        reader.setScaledSize(stated.scaled(renderedSize, renderedSize, Qt::KeepAspectRatio));
    else if (!stated.isValid())
        reader.setScaledSize(QSize(renderedSize, renderedSize));
    const QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon AppIconCache::resolve(const QString& entryPath) {
    const QString name = EntryIcon::iconOf(entryPath);
    if (name.isEmpty())
        return generic();
    if (QFileInfo(name).isAbsolute()) {
        const QIcon fromFile = decoded(name);
        return fromFile.isNull() ? generic() : fromFile;
    }
    const QIcon themed = QIcon::fromTheme(name);
    return themed.isNull() ? generic() : themed;
}
