#include "CatalogScanQueue.h"

#include "catalog/CatalogOrder.h"
#include "catalog/CatalogSource.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <memory>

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
} // namespace

CatalogScanQueue::CatalogScanQueue(CatalogSource& source, QObject* parent)
    : QObject(parent), m_source(source) {}

CatalogScanQueue::~CatalogScanQueue() {
    // A scan still running reads through m_source: let it end first.
    QThreadPool::globalInstance()->waitForDone();
}

QCoro::Task<CatalogScanQueue::Result> CatalogScanQueue::scan() {
    const quint64 target = m_started + 1;
    m_wanted = std::max(m_wanted, target);
    if (!m_running)
        drive();
    QPointer<CatalogScanQueue> self(this);
    while (self && m_finished < target)
        co_await qCoro(this, &CatalogScanQueue::scanFinished);
    co_return self ? m_last : Result{0, {}};
}

QCoro::Task<> CatalogScanQueue::drive() {
    m_running = true;
    QPointer<CatalogScanQueue> self(this);
    while (m_started < m_wanted) {
        ++m_started;
        const quint64 generation = m_started;
        QFuture<QList<AppInfo>> future = scanOnWorker(m_source);
        QList<AppInfo> apps = co_await future;
        if (!self)
            co_return;
        m_last = {generation, std::move(apps)};
        m_finished = generation;
        Q_EMIT scanFinished();
    }
    m_running = false;
}
