/*
 * Keeps the window's size in a small settings-style text file, read and written without QSettings.
 * Reading takes the file in one bounded piece and scans it line by line, tracking which section it
 * is in, until a size line decides the result. Writing puts a complete new text in place of the
 * old file, so whatever else stood in it is not carried over.
 */
#include "WindowStateFile.h"

#include "platform/LogChannel.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>

namespace {
// The window's own file: a few lines.
constexpr qint64 maxSize = 64 * 1024;
} // namespace

QString WindowStateFile::defaultPath() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME counts as unset, since it would depend on the folder the program
    // was started in.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/vantorelle/state.conf");
}

WindowStateFile::WindowStateFile(QString path) : m_path(std::move(path)) {}

std::optional<QSize> WindowStateFile::windowSize() const {
    // Read as any outside file is: a FIFO or a device in its place never holds the window.
    const BoundedFile::Contents contents =
        BoundedFile::read(AT_FDCWD, QFile::encodeName(m_path).constData(), maxSize);
    if (!contents.bytes) {
        // A missing file is the normal state before the first save, so it gives no size and no
        // warning.
        if (contents.refusal != BoundedFile::Refusal::cannotOpen || contents.errorNumber != ENOENT)
            qCWarning(trovendaleLog).noquote()
                << "Cannot read" << m_path + u':' << BoundedFile::refusalText(contents, maxSize);
        return std::nullopt;
    }
    // As QSettings writes it: "size=@Size(W H)" in the [window] section.
    static const QRegularExpression sizeLine(
        QStringLiteral(R"(^size\s*=\s*@Size\((\d{1,6}) (\d{1,6})\)\s*$)"));
    // Lines before the first section header belong to no section and are ignored.
    bool inWindow = false;
    for (const QByteArray& line : contents.bytes->split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(u'[')) {
            inWindow = text == QLatin1String("[window]");
            continue;
        }
        const QRegularExpressionMatch match = sizeLine.match(text);
        if (inWindow && match.hasMatch()) {
            const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
            // The first matching line decides, even when it gives nothing: "@Size(0 600)" has an
            // empty side and yields no size.
            return size.isEmpty() ? std::nullopt : std::optional<QSize>(size);
        }
    }
    return std::nullopt;
}

void WindowStateFile::setWindowSize(const QSize& size) {
    // On a new account the state folder may not exist yet.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray text = QStringLiteral("[window]\nsize=@Size(%1 %2)\n")
                                .arg(size.width())
                                .arg(size.height())
                                .toUtf8();
    QString error;
    if (!DurableFile::replace(m_path, text, error))
        qCWarning(trovendaleLog).noquote() << "Failed to save the window's size:" << error;
}
