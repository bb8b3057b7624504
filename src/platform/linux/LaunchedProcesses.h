#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The processes this program started, by desktop file ID. A process counts
// while it lives; a recycled process ID is told apart by its start time.
class LaunchedProcesses {
public:
    void add(const QString& desktopFileId, qint64 pid);
    QList<qint64> live(const QString& desktopFileId);
    // Every process recorded, alive or not.
    QList<qint64> all() const;

private:
    struct Process {
        qint64 pid;
        quint64 startTicks;
    };
    QHash<QString, QList<Process>> m_processes;
};
