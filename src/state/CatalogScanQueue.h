#pragma once

#include "model/AppInfo.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <memory>
#include <optional>

class CatalogSource;

// Runs catalogue scans on a worker thread, one at a time, the main thread
// turning meanwhile. A request is served by the first scan that starts after
// it: requests that arrive while a scan runs all join the one scan that waits
// for it, so a burst of requests costs at most two scans.
class CatalogScanQueue : public QObject {
    Q_OBJECT

public:
    struct Result {
        quint64 generation = 0; // higher: started later
        QList<AppInfo> apps;    // sorted for display
        bool abandoned = false; // the queue went away first: nothing to apply
    };

    explicit CatalogScanQueue(CatalogSource& source, QObject* parent = nullptr);
    ~CatalogScanQueue() override;

    // `shown` is the catalogue the window shows now: the new one shares its
    // unchanged texts.
    QCoro::Task<Result> scan(QList<AppInfo> shown);

private:
    struct Waiting {
        std::shared_ptr<QPromise<Result>> promise;
        QFuture<Result> future;
    };
    static Waiting makeWaiting();
    QCoro::Task<> drive();

    CatalogSource& m_source;
    quint64 m_started = 0;
    bool m_running = false;
    std::optional<Waiting> m_next; // the scan that has not started yet
    QList<AppInfo> m_shown;        // as the latest request saw it
};
