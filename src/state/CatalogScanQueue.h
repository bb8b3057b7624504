#pragma once

#include "model/AppInfo.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

class CatalogSource;

// Runs catalogue scans on a worker thread, one at a time, the main thread
// turning meanwhile. A request is served by the first scan that starts after
// it: requests that arrive while a scan runs all join the one scan that waits
// for it, so a burst of requests costs at most two scans.
class CatalogScanQueue : public QObject {
    Q_OBJECT

public:
    struct Result {
        quint64 generation;  // higher: started later
        QList<AppInfo> apps; // sorted for display
    };

    explicit CatalogScanQueue(CatalogSource& source, QObject* parent = nullptr);
    ~CatalogScanQueue() override;

    QCoro::Task<Result> scan();
    int scansStarted() const { return int(m_started); }

Q_SIGNALS:
    void scanFinished();

private:
    QCoro::Task<> drive();

    CatalogSource& m_source;
    quint64 m_started = 0;
    quint64 m_finished = 0;
    quint64 m_wanted = 0;
    bool m_running = false;
    Result m_last{0, {}};
};
