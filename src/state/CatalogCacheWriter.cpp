/*
 * Saves the catalogue from a single worker thread. Both save and forgetUpdateTime go through
 * request, which fills the one waiting slot and starts drive if it is not running; drive hands the
 * slot to the worker, awaits the result and repeats until the slot stays empty, then emits idle.
 */
#include "CatalogCacheWriter.h"

#include "model/JsonText.h"
#include "model/RecordJson.h"
#include "model/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QPointer>
#include <QPromise>
#include <memory>

CatalogCacheWriter::CatalogCacheWriter(SettingsStore& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    m_worker.setMaxThreadCount(1);
}

CatalogCacheWriter::~CatalogCacheWriter() {
    // The running write must end first: it uses the same store, and the waiting request is newer
    // and has to land last.
    m_worker.waitForDone();
    // A command that scanned is ending: its cache is still written.
    if (m_waiting)
        write(m_settings, *m_waiting);
}

void CatalogCacheWriter::save(QList<AppInfo> apps, double updateTime) {
    request({std::move(apps), updateTime});
}

void CatalogCacheWriter::forgetUpdateTime() {
    request({std::nullopt, 0});
}

void CatalogCacheWriter::request(Request next) {
    // If B and then C are requested while A is being written, C replaces B and only A and C reach
    // the store.
    m_waiting = std::move(next);
    if (!m_running)
        drive();
}

QCoro::Task<> CatalogCacheWriter::written() {
    if (m_running)
        co_await qCoro(this, &CatalogCacheWriter::idle);
}

QCoro::Task<> CatalogCacheWriter::drive() {
    m_running = true;
    QPointer<CatalogCacheWriter> self(this);
    while (m_waiting) {
        auto promise = std::make_shared<QPromise<QString>>();
        QFuture<QString> done = promise->future();
        promise->start();
        m_worker.start([promise, &settings = m_settings, request = std::move(*m_waiting)] {
            promise->addResult(write(settings, request));
            promise->finish();
        });
        // Moving out of the optional leaves it engaged, so without the reset the loop would never
        // end. Clearing it before the wait also keeps a request that arrives during the write.
        m_waiting.reset();
        const QString error = co_await done;
        // The writer may have been destroyed during the wait, so no member is touched before this
        // check.
        if (!self)
            co_return;
        if (!error.isEmpty())
            Q_EMIT writeFailed(error);
    }
    m_running = false;
    Q_EMIT idle();
}

QString CatalogCacheWriter::write(SettingsStore& settings, const Request& request) {
    if (!request.apps) {
        // A stamp that stays only costs the next start its scan, which the
        // save after this rescan brings up to date anyway.
        settings.remove(SettingsKeys::appsLastUpdateTime);
        return {};
    }
    const bool written = settings.setValue(SettingsKeys::cachedInstalledApps,
                                           JsonText::write(RecordJson::encode(*request.apps))) &&
                         settings.setValue(SettingsKeys::appsLastUpdateTime, request.updateTime);
    return written ? QString() : settings.lastWriteError();
}
