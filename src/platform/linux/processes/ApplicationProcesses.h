#pragma once

#include "platform/linux/processes/ExecProgram.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class EntryPrograms;
class ProcessTable;

// Which processes of a reading of /proc belong to one application, by the
// signs in order of strength: a systemd unit named for it, GIO's record of
// having launched it, its Flatpak sandbox; last its Exec program. A process
// that a strong sign (this program's own launch included) ties to another
// application is never taken for this one by its command line; and of the
// entries that run the same program, the one whose arguments lead the
// process's arguments furthest claims it, so that `browser --app-id=mail`
// belongs to the mail entry and a plain `browser https://example.org` to the
// plain one. Blocking file work (the other entries' Exec lines are read when
// a process runs the program), meant for a worker thread.
namespace ApplicationProcesses {

struct Query {
    QString desktopId;
    std::optional<ExecProgram> program; // none: no process is taken by its command line
    QHash<qint64, QString> launched;    // processes this program started, with their IDs
};

// The processes, strongest sign first; the ones this program started are not among them.
QList<qint64> find(const ProcessTable& table, const Query& query, EntryPrograms& programs);

} // namespace ApplicationProcesses
