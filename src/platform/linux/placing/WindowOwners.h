#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What tells whose a window is, for placing it: the processes that firm
// signs tie to an application with all their descendants, and what those
// signs name as the application of each live process.
class WindowOwners {
public:
    virtual ~WindowOwners() = default;

    virtual QCoro::Task<QList<qint64>> tiedProcessTree(QString bundleId) = 0;
    // Strongest sign first, from one reading.
    virtual QCoro::Task<QHash<qint64, QStringList>> applicationNames() = 0;
};
