#pragma once

#include "model/AppInfo.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <memory>

class CatalogCacheWriter;
class CatalogScanQueue;
class CatalogSource;
class Clock;
class FolderWatcher;
class FolderWatcherFactory;
class SettingsStore;

// The catalogue of installed applications: read from its cache, scanned when
// the cache is older than an hour, written back to the cache, and scanned
// again when the application folders change. The view model publishes what
// it finds (installedApps, isLoading).
class CatalogLoader : public QObject {
    Q_OBJECT

public:
    // No source: the catalogue is the cache alone. No watcher factory: no
    // rescans on folder changes.
    CatalogLoader(SettingsStore& settings, Clock& clock, CatalogSource* source,
                  FolderWatcherFactory* watchers, QObject* parent = nullptr);
    ~CatalogLoader() override;

    // Decodes the cache; an unreadable one is as good as none.
    void loadCache();
    // The applications of these IDs in `shown` (the catalogue as found); while
    // neither a cache nor a scan gave the catalogue (a command that does not
    // show it, or a start without a cache whose first scan still runs), each
    // looked up in the source and read from its own entry instead.
    QList<AppInfo> installedAmong(const QStringList& bundleIds, const QList<AppInfo>& shown) const;
    // Scans unless the cache is fresh; the cache is read first if it was not.
    QCoro::Task<> load();
    // The next load scans, whatever the cache's age, here and at the next start.
    void forgetUpdateTime();
    // Done when every cache write asked so far has ended.
    QCoro::Task<> cacheWritten();
    // Starts watching the source's folders; each burst of changes is one rescan.
    void watchFolders();

Q_SIGNALS:
    // The catalogue as the cache or a scan gave it.
    void found(const QList<AppInfo>& apps);
    // True while any load waits for its scan.
    void loadingChanged(bool loading);
    // The cache could not be written: told, never an error.
    void warned(const QString& text);

private:
    // Queued to the cache's writer: the caller goes on at once.
    void saveCache(const QList<AppInfo>& apps);
    void warnOfFailedCacheWrite(const QString& why);
    void folderChanged();
    QCoro::Task<> rescanAfterFolderChange();

    SettingsStore& m_settings;
    Clock& m_clock;
    CatalogSource* m_source;
    FolderWatcherFactory* m_watchers;
    std::unique_ptr<FolderWatcher> m_folderWatcher;
    std::unique_ptr<CatalogScanQueue> m_scans;
    std::unique_ptr<CatalogCacheWriter> m_cacheWriter; // alone touches the cache's keys
    double m_updateTime = 0;      // the cache's time stamp, as last read or asked for
    int m_loadsRunning = 0;       // loading while any load waits for its scan
    quint64 m_appliedScan = 0;    // the latest scan whose catalogue was found
    bool m_rescanWaiting = false; // a folder change waits its delay; later ones join it
    // A readable cache or a scan gave the catalogue.
    bool m_known = false;
    bool m_cacheRead = false; // the cache was decoded, or found missing or unreadable
    // The catalogue last found, whose unchanged texts the next scan shares.
    QList<AppInfo> m_found;
};
