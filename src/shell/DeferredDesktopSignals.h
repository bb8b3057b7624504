#pragma once

#include "platform/linux/signals/DesktopSignals.h"

class LoadedDesktop;

// The desktop's signals as they arrive: each question waits for them; what
// is asked at once before (which ready() prevents) is answered as without
// them.
class DeferredDesktopSignals final : public DesktopSignals {
public:
    explicit DeferredDesktopSignals(LoadedDesktop& desktop);
    ~DeferredDesktopSignals() override;

    QCoro::Task<> ready() override;
    GAppLaunchContext* launchContext() const override;
    void processLaunched(const QString& desktopId, qint64 pid) override;
    QStringList openStartupIds(const QString& desktopId) const override;
    void endStartupsWhenCancelled(const QStringList& startupIds,
                                  const CancellationToken& cancel) override;
    QCoro::Task<SignalledProcesses> processesOf(DesktopApp app) override;
    QCoro::Task<bool> isFinishedLaunching(DesktopApp app, QList<qint64> processIds) override;
    QCoro::Task<> activate(DesktopApp app, QList<qint64> processIds) override;
    QCoro::Task<bool> activateQuitAction(DesktopApp app) override;
    bool closeWindows(const DesktopApp& app, const QList<qint64>& processIds) override;

private:
    DesktopSignals* signals() const;

    LoadedDesktop& m_desktop;
    GAppLaunchContext* m_plainContext; // for launches without the desktop's signals
};
