#include "CatalogScanQueue.h"

#include "catalog/CatalogOrder.h"
#include "catalog/CatalogSource.h"

#include <QCoroFuture>
#include <QHash>
#include <QPointer>
#include <QThreadPool>
#include <utility>

namespace {
// Each scanned record takes the texts of the shown record of its identifier
// where they are equal: the window then compares them by their address, and
// letting go of the shown catalogue frees none of them on the main thread.
// The scan's own copies are freed here, on the worker.
void shareShownTexts(QList<AppInfo>& scanned, const QList<AppInfo>& shown) {
    QHash<QStringView, const AppInfo*> shownById;
    shownById.reserve(shown.size());
    for (const AppInfo& app : shown)
        shownById.insert(app.bundleIdentifier, &app);
    for (AppInfo& app : scanned) {
        const AppInfo* before = shownById.value(app.bundleIdentifier);
        if (!before)
            continue;
        app.bundleIdentifier = before->bundleIdentifier;
        if (app.name == before->name)
            app.name = before->name;
        if (app.icon == before->icon)
            app.icon = before->icon;
        if (app.url == before->url)
            app.url = before->url;
        if (app.version == before->version)
            app.version = before->version;
    }
}

// The scan is pure file reading; sorting comes along so the main thread only applies.
QFuture<QList<AppInfo>> scanOnWorker(CatalogSource& source, QList<AppInfo> shown) {
    auto promise = std::make_shared<QPromise<QList<AppInfo>>>();
    QFuture<QList<AppInfo>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, &source, shown = std::move(shown)] {
        QList<AppInfo> apps = sortedByName(source.scanInstalledApps());
        shareShownTexts(apps, shown);
        promise->addResult(std::move(apps));
        promise->finish();
    });
    return future;
}

void fulfil(QPromise<CatalogScanQueue::Result>& promise, CatalogScanQueue::Result result) {
    promise.addResult(std::move(result));
    promise.finish();
}
} // namespace

CatalogScanQueue::CatalogScanQueue(CatalogSource& source, QObject* parent)
    : QObject(parent), m_source(source) {}

CatalogScanQueue::~CatalogScanQueue() {
    // Those waiting for a scan that will not start now learn so.
    if (m_next)
        fulfil(*m_next->promise, Result{0, {}, true});
    // A scan still running reads through m_source: let it end first.
    QThreadPool::globalInstance()->waitForDone();
}

CatalogScanQueue::Waiting CatalogScanQueue::makeWaiting() {
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    return {promise, promise->future()};
}

QCoro::Task<CatalogScanQueue::Result> CatalogScanQueue::scan(QList<AppInfo> shown) {
    m_shown = std::move(shown);
    if (!m_next)
        m_next = makeWaiting();
    QFuture<Result> served = m_next->future;
    if (!m_running)
        drive();
    // Nothing of the queue is touched after this: it may be gone by then.
    Result result = co_await served;
    co_return result;
}

QCoro::Task<> CatalogScanQueue::drive() {
    m_running = true;
    QPointer<CatalogScanQueue> self(this);
    while (m_next) {
        const Waiting current = *m_next;
        m_next.reset(); // requests from now on wait for the next scan
        const quint64 generation = ++m_started;
        QFuture<QList<AppInfo>> scanning = scanOnWorker(m_source, std::exchange(m_shown, {}));
        QList<AppInfo> apps = co_await scanning;
        fulfil(*current.promise, Result{generation, std::move(apps), false});
        if (!self)
            co_return;
    }
    m_running = false;
}
