#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <memory>

class Clock;
class DesktopNotifier;
class DesktopServices;
class DesktopSignals;
class WindowOwners;
class WindowPlacer;

// The desktop's parts once their services are there: made on the main
// thread as soon as the services arrive (at once where they are linked in),
// while the program goes on with what needs none of them.
class LoadedDesktop final : public QObject {
    Q_OBJECT

public:
    LoadedDesktop(QFuture<DesktopServices*> services, Clock& clock);
    // Waits for a load still under way: the program does not end inside it.
    ~LoadedDesktop() override;

    // Makes the parts once the services are there, the placer over `owners`.
    void start(WindowOwners& owners);
    bool hasArrived() const { return m_arrived; }
    // Returns once the parts are made, or known to be missing.
    QCoro::Task<> arrived();

    // Each none before the arrival, and after it where the session (or the module) has none.
    DesktopSignals* signals() const { return m_signals.get(); }
    WindowPlacer* placer() const { return m_placer.get(); }
    std::unique_ptr<DesktopNotifier> notifier() const;

Q_SIGNALS:
    void arrival();

private:
    void make(DesktopServices* services);

    QFuture<DesktopServices*> m_future;
    QFutureWatcher<DesktopServices*> m_watcher;
    Clock& m_clock;
    WindowOwners* m_owners = nullptr;
    DesktopServices* m_services = nullptr;
    std::unique_ptr<DesktopSignals> m_signals;
    std::unique_ptr<WindowPlacer> m_placer;
    bool m_arrived = false;
};
