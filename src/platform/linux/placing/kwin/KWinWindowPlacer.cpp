/*
 * Places an application's windows in a KDE Wayland session by running scripts in KWin. place()
 * starts follow(), which has KWin report new windows and then repeats one round until its time is
 * up: list the application's processes, survey the windows, move those not yet handled. Placings
 * that run at the same time share one watching script; m_following counts them, and the last to
 * end stops the watch and wakes settled(). The queries for windows and monitors each take a survey
 * of their own, so they keep no state between calls.
 */
#include "platform/linux/placing/kwin/KWinWindowPlacer.h"

#include "platform/Clock.h"
#include "platform/LogChannel.h"
#include "platform/NextTurn.h"
#include "platform/linux/placing/WindowOwners.h"
#include "platform/linux/placing/kwin/KWinScripting.h"
#include "platform/linux/placing/kwin/KWinSurvey.h"
#include "platform/linux/x11/DisplaySession.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDateTime>
#include <QSet>
#include <qcorodbuspendingcall.h>

// XDG_CURRENT_DESKTOP is a list separated by colons, and one whole entry has to be KDE in any
// case: "Custom:kde" passes, "KDE-Custom" does not. The cheap checks come first, so the session
// bus is opened only in a session that fits.
std::unique_ptr<KWinWindowPlacer> KWinWindowPlacer::open(WindowOwners& running, Clock& clock,
                                                         const QProcessEnvironment& environment) {
    if (!DisplaySession::isWayland(environment))
        return nullptr;
    const QStringList desktops =
        environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'));
    if (!desktops.contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        return nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    return std::make_unique<KWinWindowPlacer>(bus, running, clock);
}

KWinWindowPlacer::KWinWindowPlacer(QDBusConnection bus, WindowOwners& running, Clock& clock)
    : m_bus(bus), m_scripting(std::make_unique<KWinScripting>(bus, clock)), m_running(running),
      m_clock(clock), m_windowAppeared(clock), m_lastPlacingEnded(clock) {
    // The process ID is not used: any new window wakes all placings, and each finds out by its own
    // survey whether the window is one of its own. The count goes up before the wake-up, so a
    // placing that is busy and not waiting can still notice the window.
    connect(m_scripting.get(), &KWinScripting::appeared, this, [this] {
        ++m_appeared;
        m_windowAppeared.wakeAll();
    });
}

KWinWindowPlacer::~KWinWindowPlacer() {
    m_stop.cancel();
}

// Counted here and not in follow(), which starts a turn later, so that settled() called right
// after place() already waits for it.
void KWinWindowPlacer::place(QString bundleId, AppPlacement placement) {
    ++m_following;
    startOnNextTurn(this, [this, bundleId, placement] { return follow(bundleId, placement); });
}

QCoro::Task<> KWinWindowPlacer::settled() {
    const CancellationToken stop = m_stop.token();
    // The count is looked at again after each wait, as another placing may have begun meanwhile.
    // The limit allows three script answers of 5 s each on top of the placing's own time.
    while (m_following > 0 && !stop.isCancelled()) {
        if (!co_await m_lastPlacingEnded.wait(placingLimit + 3 * KWinScripting::answerLimit, stop))
            co_return;
    }
    // A command that ends next leaves no script of its own loaded in KWin.
    if (!stop.isCancelled())
        co_await m_scripting->stopWatching();
}

// Runs from a deleter in follow(), which cannot await, so the unloading is started as a task of
// its own. While other placings remain, the shared watch has to stay.
void KWinWindowPlacer::ended() {
    if (--m_following > 0)
        return;
    startOnNextTurn(this, [this] { return m_scripting->stopWatching(); });
    m_lastPlacingEnded.wakeAll();
}

// None covers both a script that did not report and a report that is no survey.
QCoro::Task<std::optional<KWinSurvey>> KWinWindowPlacer::survey(CancellationToken cancel) {
    const std::optional<QString> report =
        co_await m_scripting->run(KWinScript::Kind::survey, {}, cancel);
    if (!report)
        co_return std::nullopt;
    co_return KWinSurvey::of(*report);
}

namespace {
void warnMissingDesktop(int desktop, int count, const QString& bundleId) {
    qCWarning(trovendaleLog).noquote()
        << QStringLiteral("Workspace %1 is not there (the desktop has %2); the window of %3 "
                          "stays on its own")
               .arg(desktop)
               .arg(count)
               .arg(bundleId);
}
void logNotPlaced(const QString& bundleId, const char* why) {
    qCInfo(trovendaleLog).noquote() << QStringLiteral("%1; the windows of %2 were not placed")
                                           .arg(QLatin1String(why), bundleId);
}
} // namespace

// Handles each window once, so one that the user moves afterwards is left where it was put.
// Windows that open later, such as a second one after a splash screen, are still placed until the
// time is up.
QCoro::Task<> KWinWindowPlacer::follow(QString bundleId, AppPlacement placement) {
    const CancellationToken stop = m_stop.token();
    // Counted down however the placing ends, unless the placer is gone.
    const std::unique_ptr<KWinWindowPlacer, std::function<void(KWinWindowPlacer*)>> ending(
        this, [stop](KWinWindowPlacer* placer) {
            if (!stop.isCancelled())
                placer->ended();
        });
    // Taken before the watch is started, so the time KWin needs for that counts towards the limit.
    const QDateTime until = m_clock.now().addDuration(placingLimit);
    // Watching before the first look, so that no window slips in between.
    if (!co_await m_scripting->startWatching(stop)) {
        if (!stop.isCancelled())
            logNotPlaced(bundleId, "KWin does not run this program's scripts");
        co_return;
    }
    QSet<QString> placed;
    while (!stop.isCancelled()) {
        // Read before anything is awaited. If it is 4 here and a window opens during the survey or
        // the move, m_appeared is 5 at the end of the round, and the next round starts at once
        // instead of waiting for a wake-up that has already passed.
        const quint64 seen = m_appeared;
        // Asked again in each round, since the application may have started further processes
        // whose windows count as well.
        const QList<qint64> processes = co_await m_running.tiedProcessTree(bundleId);
        if (stop.isCancelled())
            co_return;
        const std::optional<KWinSurvey> now = co_await survey(stop);
        if (stop.isCancelled() || !now)
            co_return;
        QJsonObject moves;
        for (const KWinSurvey::Window& window : now->windows) {
            // A process ID of 0 or less ties the window to no process, so it cannot be matched.
            if (window.pid <= 0 || !processes.contains(window.pid) || placed.contains(window.id))
                continue;
            // Marked before the move is sent, so a window is tried once even when KWin does not
            // answer or nothing is asked of it.
            placed.insert(window.id);
            // The move is still built and sent after the warning: with workspace 6 of 4, the apply
            // script skips the desktop but does set the frame or maximise the window.
            if (placement.workspace && *placement.workspace > now->desktops)
                warnMissingDesktop(*placement.workspace, now->desktops, bundleId);
            const QJsonObject asked = now->move(window, placement);
            if (!asked.isEmpty())
                moves.insert(window.id, asked);
        }
        // All windows of the round go into one script, and a round with nothing to move runs none.
        if (!moves.isEmpty()) {
            const bool applied = co_await apply(moves, stop);
            if (stop.isCancelled())
                co_return;
            // A missing answer does not end the placing; windows that open later are still tried.
            if (!applied)
                logNotPlaced(bundleId, "KWin did not answer");
        }
        // Negative once the limit has passed, which ends the loop here before it could be used as
        // a waiting time.
        const auto left = std::chrono::milliseconds(m_clock.now().msecsTo(until));
        if (left <= std::chrono::milliseconds::zero())
            break;
        if (m_appeared == seen && !co_await m_windowAppeared.wait(left, stop))
            co_return;
    }
    if (placed.isEmpty())
        logNotPlaced(bundleId, "No window appeared within 10 s");
}

// True means that the script reported back, not that each window was found and moved.
QCoro::Task<bool> KWinWindowPlacer::apply(QJsonObject moves, CancellationToken cancel) {
    QJsonObject values;
    values.insert(QStringLiteral("moves"), moves);
    const std::optional<QString> applied =
        co_await m_scripting->run(KWinScript::Kind::apply, values, cancel);
    co_return applied.has_value();
}

// Takes the first window, in the order KWin lists them, that belongs to the application's
// processes. None when there is no such window, or no survey.
QCoro::Task<std::optional<AppPlacement>> KWinWindowPlacer::currentPlacement(QString bundleId) {
    const CancellationToken stop = m_stop.token();
    const QList<qint64> processes = co_await m_running.tiedProcessTree(bundleId);
    if (stop.isCancelled())
        co_return std::nullopt;
    const std::optional<KWinSurvey> now = co_await survey(stop);
    if (!now)
        co_return std::nullopt;
    for (const KWinSurvey::Window& window : now->windows) {
        if (window.pid > 0 && processes.contains(window.pid)) {
            AppPlacement placement = now->placementOf(window);
            // The survey knows processes and not applications, so the ID is filled in here.
            placement.bundleId = bundleId;
            co_return placement;
        }
    }
    co_return std::nullopt;
}

// An empty list stands for a failed survey as well as for no windows.
QCoro::Task<QList<OpenWindow>> KWinWindowPlacer::openWindows(bool allWorkspaces) {
    const std::optional<KWinSurvey> now = co_await survey(m_stop.token());
    QList<OpenWindow> result;
    if (!now)
        co_return result;
    const QHash<qint64, QStringList> processNames = co_await m_running.applicationNames();
    const qint64 own = QCoreApplication::applicationPid();
    for (const KWinSurvey::Window& window : now->windows) {
        // This program's own windows are left out in either case. Desktop 0 is on all desktops and
        // so counts as shown: with desktop 2 current, windows on 0 and 2 are kept and one on 3 is
        // skipped.
        if (window.pid == own ||
            (!allWorkspaces && window.desktop != 0 && window.desktop != now->currentDesktop))
            continue;
        OpenWindow open;
        open.title = window.title;
        // The entry KWin ties the window to first, then the launch's, then
        // the class that the program's name usually gives.
        open.names = QStringList{window.desktopFile} + processNames.value(window.pid) +
                     QStringList{window.windowClass, window.instance};
        open.placement = now->placementOf(window);
        open.left = window.frame.left();
        result.append(open);
    }
    co_return result;
}

// A number above the desktop count is left to the script, which then changes nothing.
QCoro::Task<> KWinWindowPlacer::showDesktop(int number) {
    QJsonObject values;
    values.insert(QStringLiteral("desktop"), number);
    co_await m_scripting->run(KWinScript::Kind::show, values, m_stop.token());
}

// Returns at once, and the outcome is not passed on. Numbers below 1 start no script.
void KWinWindowPlacer::showWorkspace(int number) {
    if (number >= 1)
        startOnNextTurn(this, [this, number] { return showDesktop(number); });
}

// Reads a property of KWin directly, so it needs no script and works without the scripting
// interface. The list is empty when KWin answers with an error.
QCoro::Task<QStringList> KWinWindowPlacer::workspaceNames() {
    // The desktops as KWin's pager lists them: (position, id, name).
    QDBusMessage asking = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/VirtualDesktopManager"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    asking << QStringLiteral("org.kde.KWin.VirtualDesktopManager") << QStringLiteral("desktops");
    const QDBusPendingReply<QDBusVariant> reply = co_await m_bus.asyncCall(asking);
    QStringList names;
    if (reply.isError())
        co_return names;
    const QDBusArgument desktops = reply.value().variant().value<QDBusArgument>();
    // The argument is read strictly in sequence, so the begin and end calls and the types of the
    // three fields have to match the property's layout.
    desktops.beginArray();
    while (!desktops.atEnd()) {
        uint position = 0;
        QString id;
        QString name;
        desktops.beginStructure();
        desktops >> position >> id >> name;
        desktops.endStructure();
        // A desktop without a name gets its number: after one named "Main", the list's size is 1
        // and the next becomes "2". Each desktop thus has an entry, and positions in the list
        // match desktop numbers.
        names.append(name.isEmpty() ? QString::number(names.size() + 1) : name);
    }
    desktops.endArray();
    co_return names;
}

// A failed survey gives an empty list, which callers cannot tell from a survey without screens.
QCoro::Task<QList<MonitorArea>> KWinWindowPlacer::monitors() {
    const std::optional<KWinSurvey> now = co_await survey(m_stop.token());
    co_return now ? now->screens : QList<MonitorArea>{};
}
