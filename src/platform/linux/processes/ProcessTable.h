#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <unistd.h>

// One live process of this user, with what tells which application it is.
struct ProcessRecord {
    qint64 pid = 0;
    qint64 parent = 0;
    quint64 startTicks = 0; // clock ticks after boot
    QStringList units;      // systemd units on its cgroup paths, escapes kept
    QString launchedEntry;  // GIO_LAUNCHED_DESKTOP_FILE, where GIO launched this process
    QString flatpakId;      // the Flatpak application it is an instance of
    QString executable;     // target of /proc/<pid>/exe
    QStringList commandLine;
};

// What one reading of /proc shows: the live processes of one user (another
// user's processes are never this user's applications, and their
// environments cannot be read anyway), this program itself left out.
class ProcessTable {
public:
    // Reads every process: blocking file work, meant for a worker thread.
    static ProcessTable read(const QString& procRoot = QStringLiteral("/proc"),
                             uid_t user = getuid());

    const QList<ProcessRecord>& processes() const { return m_processes; }
    const ProcessRecord* find(qint64 pid) const;
    // The process is in the table with this start time (0: any), so it is
    // the same process and not a recycled ID.
    bool isLive(qint64 pid, quint64 startTicks = 0) const;
    // How long the process had been running when the table was read; negative when unknown.
    double secondsRunning(qint64 pid) const;

private:
    QList<ProcessRecord> m_processes;
    QHash<qint64, qsizetype> m_byPid;
    double m_secondsSinceBoot = 0.0;
};
