#pragma once

#include <QString>

// An exclusive lock held with flock(2) on a lock file. The kernel drops it
// when its holder dies, so a lock file whose lock is free is stale whatever
// it holds, and is taken over. The file names its holder (process ID,
// application, host, one a line) and is deleted on release.
//
// Holds of one path in one process count up on one descriptor (a change
// made inside a command that holds the lock never waits for itself); with
// `exclusive`, every object is a holder of its own, also within a process.
class FileLock {
public:
    enum class Sharing { countedInProcess, exclusive };
    enum class Result { held, busy, refused };

    explicit FileLock(QString path, Sharing sharing = Sharing::countedInProcess);
    ~FileLock(); // gives back every hold of this object
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const QString& path() const { return m_path; }
    // This object's holds.
    int holds() const { return m_holds; }

    // One try, never waiting: on `held` this object has one hold more. On
    // `busy` (a live holder: "PATH is locked by process N") and `refused`
    // (the path is a folder, a link or cannot be opened) `error` says why.
    Result tryLock(QString& error);
    void unlock();

private:
    QString m_path;
    Sharing m_sharing;
    int m_holds = 0;
    int m_descriptor = -1; // exclusive: the one this object holds
};
