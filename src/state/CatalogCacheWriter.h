#pragma once

#include "model/AppInfo.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <optional>

class SettingsStore;

// Writes the catalogue cache and its time stamp on a worker thread of its
// own, so that encoding and syncing a large catalogue never holds up the
// window. One write runs at a time and at most one waits: a newer request
// replaces the waiting one, whose catalogue is out of date anyway. Once
// started, it is the only one to touch the cache's keys of the store, so the
// cache file's lock is only ever taken on its thread.
class CatalogCacheWriter : public QObject {
    Q_OBJECT

public:
    explicit CatalogCacheWriter(SettingsStore& settings, QObject* parent = nullptr);
    // Waits for the running write and makes the waiting one: nothing asked is lost.
    ~CatalogCacheWriter() override;

    // The catalogue, then the time stamp, which only follows a cache that was written.
    void save(QList<AppInfo> apps, double updateTime);
    // Removes the time stamp, so that the next start scans again.
    void forgetUpdateTime();

    // Done when no write runs or waits.
    QCoro::Task<> written();
    bool isIdle() const { return !m_running; }

Q_SIGNALS:
    // On the main thread, for a catalogue that could not be saved; `error` is the store's reason.
    void writeFailed(const QString& error);
    void idle();

private:
    struct Request {
        std::optional<QList<AppInfo>> apps; // none: only remove the time stamp
        double updateTime = 0;
    };
    void request(Request next);
    QCoro::Task<> drive();
    // Runs on the worker: an empty text when the write succeeded.
    static QString write(SettingsStore& settings, const Request& request);

    SettingsStore& m_settings;
    QThreadPool m_worker;
    std::optional<Request> m_waiting;
    bool m_running = false;
};
