#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class FileWatcher;
class FileWatcherFactory;
class TrovendaleViewModel;

// Shows the sets another process saved (a command in a terminal) while the
// window is idle: watches the settings file and reads the sets again when it
// changed, under the settings' change lock so that a save is read whole. The
// window's own saves and the lock beside the file do not wake it: it reads
// once for each change from outside, and otherwise sleeps.
class StoredSetsFollower : public QObject {
    Q_OBJECT

public:
    StoredSetsFollower(TrovendaleViewModel& viewModel, const QString& settingsFile,
                       FileWatcherFactory& watchers, QObject* parent = nullptr);
    ~StoredSetsFollower() override;

private:
    void follow();

    TrovendaleViewModel& m_viewModel;
    std::unique_ptr<FileWatcher> m_watcher;
    QTimer m_pending; // one check for a burst of notices; again later while the lock is busy
};
