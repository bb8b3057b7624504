#pragma once

#include <QHash>
#include <QList>
#include <QString>

class ProcessTable;

// The processes this program started, by desktop file ID. A process counts
// while it lives; a recycled process ID is told apart by its start time.
class LaunchedProcesses {
public:
    void add(const QString& desktopId, qint64 pid);
    QList<qint64> live(const QString& desktopId);
    // The processes of the table that this program started for the ID, in launch order.
    QList<qint64> liveIn(const ProcessTable& table, const QString& desktopId) const;
    // The processes of the table that this program started, with their IDs.
    QHash<qint64, QString> liveIn(const ProcessTable& table) const;
    // Every process recorded, alive or not.
    QList<qint64> all() const;
    // Grows with every process added: a reading of /proc older than a
    // launch does not show what was launched.
    quint64 generation() const { return m_generation; }

private:
    struct Process {
        qint64 pid;
        quint64 startTicks;
    };
    QHash<QString, QList<Process>> m_processes;
    quint64 m_generation = 0;
};
