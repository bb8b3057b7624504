#include "StoredSetsFollower.h"

#include "platform/FileWatcher.h"
#include "platform/SettingsStore.h"
#include "state/TrovendaleViewModel.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int busyRetryMilliseconds = 200;
}

StoredSetsFollower::StoredSetsFollower(TrovendaleViewModel& viewModel, const QString& settingsFile,
                                       FileWatcherFactory& watchers, QObject* parent)
    : QObject(parent), m_viewModel(viewModel) {
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &StoredSetsFollower::follow);
    // The folder is watched, to see the first save from elsewhere too.
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    m_watcher = watchers.watch(settingsFile, [this] { m_pending.start(); });
}

StoredSetsFollower::~StoredSetsFollower() = default;

void StoredSetsFollower::follow() {
    m_pending.setInterval(0);
    // The window's own saves, and changes read already, leave the file as last seen.
    if (!m_viewModel.services().settings.changedOnDisk())
        return;
    if (!m_viewModel.reloadChangedSets())
        m_pending.start(busyRetryMilliseconds);
}
