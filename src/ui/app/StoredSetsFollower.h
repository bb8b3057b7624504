#pragma once

#include <QObject>
#include <QTimer>

class QFileSystemWatcher;
class TrovendaleViewModel;

// Shows the sets another process saved (a command in a terminal) while the
// window is idle: watches the settings file and reads the sets again when it
// changed, under the settings' change lock so that a save is read whole.
class StoredSetsFollower : public QObject {
    Q_OBJECT

public:
    StoredSetsFollower(TrovendaleViewModel& viewModel, const QString& settingsFile,
                       QObject* parent = nullptr);

private:
    void watch();
    void follow();

    TrovendaleViewModel& m_viewModel;
    QString m_file;
    QFileSystemWatcher* m_watcher;
    QTimer m_pending; // one check for a burst of notices; again later while the lock is busy
};
