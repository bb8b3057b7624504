#include "CatalogScanQueue.h"

#include "catalog/CatalogOrder.h"
#include "catalog/CatalogSource.h"

#include <QCoroFuture>
#include <QPointer>
#include <QThreadPool>

namespace {
// The scan is pure file reading; sorting comes along so the main thread only applies.
QFuture<QList<AppInfo>> scanOnWorker(CatalogSource& source) {
    auto promise = std::make_shared<QPromise<QList<AppInfo>>>();
    QFuture<QList<AppInfo>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, &source] {
        promise->addResult(sortedByName(source.scanInstalledApps()));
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

QCoro::Task<CatalogScanQueue::Result> CatalogScanQueue::scan() {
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
        QFuture<QList<AppInfo>> scanning = scanOnWorker(m_source);
        QList<AppInfo> apps = co_await scanning;
        fulfil(*current.promise, Result{generation, std::move(apps), false});
        if (!self)
            co_return;
    }
    m_running = false;
}
