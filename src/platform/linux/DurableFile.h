#pragma once

#include <QByteArray>
#include <QString>

// Replacing a file so that a crash or a full disk never leaves it half-written.
namespace DurableFile {

// Replaces the file at `path` with `text` as a whole, synced to the disk
// with its folder; on false the old file is untouched and `error` says why
// ("cannot write PATH: why").
bool replace(const QString& path, const QByteArray& text, QString& error);

} // namespace DurableFile
