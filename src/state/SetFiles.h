#pragma once

#include "model/AppInfo.h"
#include "model/AppSet.h"

#include <QByteArray>
#include <QStringList>

// Sets kept in files of their own: one set's transfer form, or an array of
// them (a backup), that another user or machine can import.
class WorkspaceHelper;

namespace SetFiles {

inline const QString mimeType = QStringLiteral("application/x-vantorelle-set+json");
inline const QString suffix = QStringLiteral("vantorelle-set");
// Far beyond any real backup (a set takes a few hundred bytes).
inline constexpr qint64 maxSize = 16 * 1024 * 1024;

struct Read {
    QList<AppSet> sets;
    QString problem; // empty when every file was read and decoded
};

// The sets of every file, in order; or, when any file cannot be read or does
// not decode, no sets and that file's problem (its path and why).
Read readAll(const QStringList& paths);

// Writes `bytes` to `path` as an export does (a regular file replaced whole
// or left as it was; a FIFO, a device or a standard stream as a stream);
// the problem ("cannot write PATH: why"), or empty when written.
QString write(const QString& path, const QByteArray& bytes);

// The applications of `sets` that no installed application has, each once,
// asked of `workspace` as a launch asks (none: every one is missing).
QStringList missingApplications(const QList<AppSet>& sets, const WorkspaceHelper* workspace);

} // namespace SetFiles
