#include "StoredSetsFollower.h"

#include "state/StoredSetsGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace {
constexpr int busyRetryMilliseconds = 200;
}

StoredSetsFollower::StoredSetsFollower(TrovendaleViewModel& viewModel, const QString& settingsFile,
                                       QObject* parent)
    : QObject(parent), m_viewModel(viewModel), m_file(settingsFile),
      m_watcher(new QFileSystemWatcher(this)) {
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &StoredSetsFollower::follow);
    // Saves replace the file: the folder tells of the new one.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, &m_pending, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, &m_pending,
            qOverload<>(&QTimer::start));
    watch();
}

void StoredSetsFollower::watch() {
    const QFileInfo file(m_file);
    if (file.dir().exists() && !m_watcher->directories().contains(file.absolutePath()))
        m_watcher->addPath(file.absolutePath());
    if (file.exists() && !m_watcher->files().contains(file.absoluteFilePath()))
        m_watcher->addPath(file.absoluteFilePath());
}

void StoredSetsFollower::follow() {
    watch(); // the file may be a new one now
    m_pending.setInterval(0);
    const StoredSetsGuard guard = StoredSetsGuard::take(m_viewModel, true);
    if (guard.busy())
        m_pending.start(busyRetryMilliseconds);
}
