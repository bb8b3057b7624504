#pragma once

#include "platform/ApplicationCloser.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <chrono>

class FakeClock;

// Running applications in memory, each ending a number of checks after it
// was asked to close (never, when negative), in virtual time.
class FakeCloser final : public ApplicationCloser {
public:
    struct Asked {
        QString bundleId;
        std::chrono::nanoseconds at; // virtual time elapsed when asked
    };

    explicit FakeCloser(FakeClock& clock) : m_clock(clock) {}

    void run(const QString& bundleId, Request answer = Request::terminate, int checksToEnd = 0);
    const QList<Asked>& asked() const { return m_asked; }
    QStringList askedIds() const;

    QCoro::Task<bool> isRunning(QString bundleId) override;
    QCoro::Task<Request> requestClose(QString bundleId) override;

private:
    struct App {
        Request answer;
        int checksToEnd;
    };
    FakeClock& m_clock;
    QHash<QString, App> m_running;
    QList<Asked> m_asked;
};
