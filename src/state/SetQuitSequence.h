#pragma once

#include "platform/ApplicationCloser.h"
#include "platform/CancellationToken.h"

#include <QCoroTask>
#include <QStringList>
#include <chrono>

class Clock;

// Quits the applications of one set the way the desktop would: each running
// one is asked once, last launched first, and waited for before the next is
// asked (an application that asks about unsaved work keeps its turn while
// its user answers). Nothing is forced: what still runs when its time is up
// is reported. Once `cancel` trips the sequence ends at its next suspension
// and touches nothing after it.
class SetQuitSequence {
public:
    static constexpr std::chrono::seconds closeLimit{10};
    static constexpr std::chrono::milliseconds checkInterval{250};

    SetQuitSequence(ApplicationCloser& closer, Clock& clock, CancellationToken cancel);

    // `launchOrder`: the set's identifiers as it launches them. Gives those
    // that still run, in the order they were asked. Throws CancellationError.
    QCoro::Task<QStringList> run(QStringList launchOrder);

private:
    // True once the application has ended within the limit.
    QCoro::Task<bool> waitUntilEnded(QString bundleId);

    ApplicationCloser& m_closer;
    Clock& m_clock;
    CancellationToken m_cancel;
};
