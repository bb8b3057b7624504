#include "CatalogLoader.h"

#include "CatalogCacheWriter.h"
#include "CatalogScanQueue.h"
#include "catalog/CatalogSource.h"
#include "model/CachedAppInfos.h"
#include "model/DecodingError.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/FolderWatcher.h"
#include "platform/LogChannel.h"
#include "platform/NextTurn.h"
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>

using namespace std::chrono_literals;

namespace {
constexpr double catalogLifetimeSeconds = 3600.0;
constexpr auto folderChangeDelay = 1s;

double secondsSinceEpoch(const QDateTime& time) {
    return time.toMSecsSinceEpoch() / 1000.0;
}
} // namespace

CatalogLoader::CatalogLoader(SettingsStore& settings, Clock& clock, CatalogSource* source,
                             FolderWatcherFactory* watchers, QObject* parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_source(source), m_watchers(watchers),
      m_cacheWriter(std::make_unique<CatalogCacheWriter>(settings)) {
    connect(m_cacheWriter.get(), &CatalogCacheWriter::writeFailed, this,
            &CatalogLoader::warnOfFailedCacheWrite);
}

CatalogLoader::~CatalogLoader() = default;

void CatalogLoader::loadCache() {
    m_cacheRead = true;
    m_updateTime = m_settings.doubleValue(SettingsKeys::appsLastUpdateTime);
    const auto bytes = m_settings.data(SettingsKeys::cachedInstalledApps);
    if (!bytes)
        return;
    try {
        m_found = CachedAppInfos::decode(*bytes);
        Q_EMIT found(m_found);
        m_known = true;
    } catch (const DecodingError&) {
        // An unreadable cache is as good as none.
    }
}

QList<AppInfo> CatalogLoader::installedAmong(const QStringList& bundleIds,
                                             const QList<AppInfo>& shown) const {
    // Until a cache or a scan gave the catalogue (a command that does not show
    // it, or the first scan still running), `shown` is empty, not the truth.
    if (!m_known && m_source)
        return m_source->installedApps(bundleIds);
    const QSet<QString> wanted(bundleIds.begin(), bundleIds.end());
    QList<AppInfo> found;
    for (const AppInfo& app : shown) {
        if (wanted.contains(app.bundleIdentifier))
            found.append(app);
    }
    return found;
}

QCoro::Task<> CatalogLoader::load() {
    if (!m_cacheRead)
        loadCache();
    // A fresh time stamp counts only over a cache that was read: without
    // one, the catalogue would stay empty until the hour passes.
    if (m_known && secondsSinceEpoch(m_clock.now()) - m_updateTime < catalogLifetimeSeconds)
        co_return;
    if (!m_source)
        co_return;
    if (!m_scans)
        m_scans = std::make_unique<CatalogScanQueue>(*m_source);
    // The scan runs on a worker thread; the window keeps turning under its overlay.
    if (m_loadsRunning++ == 0)
        Q_EMIT loadingChanged(true);
    QPointer<CatalogLoader> self(this);
    CatalogScanQueue::Result result = co_await m_scans->scan(m_found);
    if (result.abandoned || !self)
        co_return; // the view model is going away
    const bool newer = result.generation > m_appliedScan;
    if (newer) {
        m_appliedScan = result.generation;
        m_found = result.apps;
        Q_EMIT found(m_found);
        m_known = true;
    }
    if (--m_loadsRunning == 0)
        Q_EMIT loadingChanged(false);
    if (newer)
        saveCache(result.apps);
}

void CatalogLoader::saveCache(const QList<AppInfo>& apps) {
    m_updateTime = secondsSinceEpoch(m_clock.now());
    m_cacheWriter->save(apps, m_updateTime);
}

void CatalogLoader::forgetUpdateTime() {
    // Read before the writer may touch the cache.
    if (!m_cacheRead)
        loadCache();
    m_updateTime = 0;
    m_cacheWriter->forgetUpdateTime();
}

QCoro::Task<> CatalogLoader::cacheWritten() {
    return m_cacheWriter->written();
}

void CatalogLoader::warnOfFailedCacheWrite(const QString& why) {
    // The cache is only a head start for the next scan: failing it fails no command.
    const QString text = QStringLiteral("Failed to save the application cache: ") + why;
    qCWarning(trovendaleLog).noquote() << text;
    Q_EMIT warned(text);
}

void CatalogLoader::watchFolders() {
    if (!m_watchers || !m_source)
        return;
    QPointer<CatalogLoader> self(this);
    m_folderWatcher = m_watchers->watch(m_source->watchedFolders(), [self] {
        if (self)
            self->folderChanged();
    });
}

void CatalogLoader::folderChanged() {
    // A burst of changes (a package writing many entries) waits out one delay.
    if (m_rescanWaiting)
        return;
    m_rescanWaiting = true;
    startOnNextTurn(this, [this] { return rescanAfterFolderChange(); });
}

QCoro::Task<> CatalogLoader::rescanAfterFolderChange() {
    QPointer<CatalogLoader> self(this);
    co_await m_clock.sleep(folderChangeDelay);
    if (!self)
        co_return;
    m_rescanWaiting = false;
    forgetUpdateTime();
    co_await load();
}
