#pragma once

#include "platform/CancellationSource.h"
#include "platform/Wakeups.h"
#include "workspace/WindowPlacer.h"

#include <QDBusConnection>
#include <QJsonObject>
#include <QObject>
#include <QProcessEnvironment>
#include <memory>

class Clock;
class KWinScripting;
class WindowOwners;
struct KWinSurvey;

// Places windows in a KDE Plasma session on Wayland through KWin's
// scripting interface: a survey script tells the windows with their
// processes, the screens and the desktops; the frames are worked out here;
// an apply script moves the windows of the application's own processes and
// their children (never by app ID or class, which another program may
// share). A watch script announces new windows while a placing waits.
class KWinWindowPlacer final : public QObject, public WindowPlacer {
    Q_OBJECT

public:
    // None outside a Plasma session (XDG_CURRENT_DESKTOP names KDE) on Wayland.
    static std::unique_ptr<KWinWindowPlacer>
    open(WindowOwners& running, Clock& clock,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    KWinWindowPlacer(QDBusConnection bus, WindowOwners& running, Clock& clock);
    ~KWinWindowPlacer() override;

    void place(QString bundleId, AppPlacement placement) override;
    QCoro::Task<> settled() override;
    QCoro::Task<std::optional<AppPlacement>> currentPlacement(QString bundleId) override;
    QCoro::Task<QList<OpenWindow>> openWindows(bool allWorkspaces) override;
    void showWorkspace(int number) override;
    QCoro::Task<QStringList> workspaceNames() override;
    QCoro::Task<QList<MonitorArea>> monitors() override;

private:
    QCoro::Task<> follow(QString bundleId, AppPlacement placement);
    QCoro::Task<std::optional<KWinSurvey>> survey(CancellationToken cancel);
    // Has KWin move windows by their ids ("moves" of the apply script).
    QCoro::Task<bool> apply(QJsonObject moves, CancellationToken cancel);
    QCoro::Task<> showDesktop(int number);
    void ended();

    QDBusConnection m_bus;
    std::unique_ptr<KWinScripting> m_scripting;
    WindowOwners& m_running;
    Clock& m_clock;
    int m_following = 0;    // placings started and not yet ended
    quint64 m_appeared = 0; // windows announced so far
    Wakeups m_windowAppeared;
    Wakeups m_lastPlacingEnded;
    CancellationSource m_stop;
};
