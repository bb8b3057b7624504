#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// Every file the program writes goes through here. The path is opened and
// the kernel resolves it, so that its protections of links and FIFOs in
// shared folders hold; what is found there decides how it is written:
// - a regular file (also through a link, as a settings file kept in a
//   dotfiles folder) is replaced whole, synced to the disk with its folder,
//   or left untouched: a crash or a full disk never leaves it half-written;
// - no file: a new one is made the same way;
// - a FIFO or a character device (and `-`, /dev/stdout, /dev/stderr,
//   /dev/fd/N: the descriptor itself) takes the text as a stream, never
//   created, truncated or renamed: only for an export, whose reader is there;
// - anything else (a folder, a socket, a block device) is refused.
namespace DurableFile {

enum class Target {
    keptFile,     // the program's own files: settings, cache, state, autostart entry
    exportedFile, // a file the user names to receive the text
};

// On false nothing was written (a stream may have taken part of the text)
// and `error` says why ("cannot write PATH: why"). Thread-safe.
bool write(const QString& path, const QByteArray& text, Target target, QString& error);

// The text as pieces that follow each other, written without joining them.
bool write(const QString& path, const QByteArrayList& pieces, Target target, QString& error);

// The length of the text the pieces make.
qint64 sizeOf(const QByteArrayList& pieces);

inline bool replace(const QString& path, const QByteArray& text, QString& error) {
    return write(path, text, Target::keptFile, error);
}
inline bool replace(const QString& path, const QByteArrayList& pieces, QString& error) {
    return write(path, pieces, Target::keptFile, error);
}

} // namespace DurableFile
