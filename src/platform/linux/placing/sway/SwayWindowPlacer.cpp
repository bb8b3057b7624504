/*
 * Moves an application's windows by sending commands over the window manager's IPC connection, and
 * answers questions about open windows, workspaces and monitors from a fresh reading of the layout
 * tree. A placing is a coroutine that subscribes to window events, reads the tree, matches windows
 * to the application by process, and then sleeps until another window is announced or its time is
 * up. The event handler and the running placings share a counter of announced windows, which
 * reveals one that arrived while a placing was busy. The destructor cancels the token that the
 * waits and requests take.
 */
#include "platform/linux/placing/sway/SwayWindowPlacer.h"

#include "platform/Clock.h"
#include "platform/LogChannel.h"
#include "platform/NextTurn.h"
#include "platform/linux/placing/WindowOwners.h"
#include "platform/linux/placing/sway/SwayCommands.h"
#include "platform/linux/placing/sway/SwayIpcConnection.h"
#include "platform/linux/placing/sway/SwayTree.h"
#include "platform/linux/x11/DisplaySession.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>

// The function x11Processes may be empty; look() then works with an empty table and relies on the
// pids in the tree.
std::unique_ptr<SwayWindowPlacer> SwayWindowPlacer::open(WindowOwners& running, Clock& clock,
                                                         const QProcessEnvironment& environment,
                                                         X11Processes x11Processes) {
    std::unique_ptr<SwayIpcConnection> connection = SwayIpcConnection::open(clock, environment);
    if (!connection)
        return nullptr;
    return std::make_unique<SwayWindowPlacer>(std::move(connection), running, clock,
                                              std::move(x11Processes));
}

std::unique_ptr<SwayWindowPlacer>
SwayWindowPlacer::openOnI3(WindowOwners& running, Clock& clock,
                           const QProcessEnvironment& environment) {
    const QString socket = environment.value(QStringLiteral("I3SOCK"));
    if (socket.isEmpty() || !DisplaySession::isX11(environment))
        return nullptr;
    std::shared_ptr<XcbConnection> x = XcbConnection::open(environment);
    if (!x)
        return nullptr;
    auto windows = std::make_shared<X11Windows>(*x);
    // Holds shared ownership of the connection as well as of the window reader, which was made
    // from a reference to it, so both last as long as the placer keeps this function. The windows
    // are listed anew on each call, so later ones are found too.
    X11Processes processes = [x, windows] {
        QHash<quint32, qint64> byWindow;
        for (const X11Window& window : windows->topLevels())
            byWindow.insert(window.id, window.pid);
        return byWindow;
    };
    return std::make_unique<SwayWindowPlacer>(std::make_unique<SwayIpcConnection>(socket, clock),
                                              running, clock, std::move(processes));
}

// The signal is connected here, but the subscription itself is requested by follow(), once there
// is something to place.
SwayWindowPlacer::SwayWindowPlacer(std::unique_ptr<SwayIpcConnection> connection,
                                   WindowOwners& running, Clock& clock, X11Processes x11Processes)
    : m_connection(std::move(connection)), m_running(running), m_clock(clock),
      m_x11Processes(std::move(x11Processes)), m_windowAppeared(clock), m_lastPlacingEnded(clock) {
    connect(m_connection.get(), &SwayIpcConnection::windowChanged, this,
            &SwayWindowPlacer::windowChanged);
}

SwayWindowPlacer::~SwayWindowPlacer() {
    // Placings may still be suspended at this point. They hold a copy of the token in a local
    // variable, so on resuming they can notice the end without reading a member of a placer that
    // is gone.
    m_stop.cancel();
}

void SwayWindowPlacer::place(QString bundleId, AppPlacement placement) {
    // Counted here and not in follow(), which starts a turn later: settled() called right after
    // place() must already find something to wait for.
    ++m_following;
    startOnNextTurn(this, [this, bundleId, placement] { return follow(bundleId, placement); });
}

QCoro::Task<> SwayWindowPlacer::settled() {
    const CancellationToken stop = m_stop.token();
    // Checked again after each wake-up, because a new placing may have started before this
    // coroutine resumed. The wait allows for a placing that uses its whole time and then still
    // awaits one answer; a wait that fails ends this even with placings left.
    while (m_following > 0 && !stop.isCancelled()) {
        if (!co_await m_lastPlacingEnded.wait(placingLimit + SwayIpcConnection::answerLimit, stop))
            co_return;
    }
}

void SwayWindowPlacer::windowChanged(const QString& change) {
    if (change != QLatin1String("new"))
        return;
    // The counter serves placings that are busy with a request and so miss the wake-up below; they
    // compare it before they go to sleep.
    ++m_appeared;
    m_windowAppeared.wakeAll();
}

QCoro::Task<std::optional<SwayTree>> SwayWindowPlacer::tree(CancellationToken cancel) {
    const std::optional<QJsonDocument> reply =
        co_await m_connection->request(I3IpcReader::getTree, {}, cancel);
    // No reply gives nullopt and not an empty tree, so that callers can tell a failed request from
    // a desktop without windows.
    if (!reply)
        co_return std::nullopt;
    co_return SwayTree::of(reply->object());
}

struct SwayWindowPlacer::Look {
    SwayTree tree;
    QHash<quint32, qint64> x11Processes;

    // The tree's own pid wins, and the X11 table is asked only without one. A window known to
    // neither gets 0, which follow() and currentPlacement() reject before they compare processes.
    qint64 processOf(const SwayTree::Window& window) const {
        return window.pid > 0 ? window.pid : x11Processes.value(window.x11Window);
    }
};

QCoro::Task<std::optional<SwayWindowPlacer::Look>>
SwayWindowPlacer::look(CancellationToken cancel) {
    std::optional<SwayTree> now = co_await tree(cancel);
    if (!now)
        co_return std::nullopt;
    // The X11 processes are read only once a tree has come, so a failed request costs no X11
    // query.
    co_return Look{std::move(*now), m_x11Processes ? m_x11Processes() : QHash<quint32, qint64>{}};
}

QCoro::Task<> SwayWindowPlacer::follow(QString bundleId, AppPlacement placement) {
    const CancellationToken stop = m_stop.token();
    // Counted down however the placing ends, unless the placer is gone.
    const std::unique_ptr<SwayWindowPlacer, std::function<void(SwayWindowPlacer*)>> ending(
        this, [stop](SwayWindowPlacer* placer) {
            // After cancellation the placer may be destroyed, so the pointer must not be followed;
            // nobody needs the count then.
            if (stop.isCancelled())
                return;
            if (--placer->m_following == 0)
                placer->m_lastPlacingEnded.wakeAll();
        });
    // Taken before subscribing, so the time spent on the subscription counts towards the limit.
    const QDateTime until = m_clock.now().addDuration(placingLimit);
    // Subscribed before the first look, so that no window slips in between.
    if (!co_await m_connection->subscribeToWindows(stop)) {
        if (!stop.isCancelled())
            qCInfo(trovendaleLog).noquote()
                << QStringLiteral("The window manager does not announce new windows; the "
                                  "windows of %1 were not placed")
                       .arg(bundleId);
        co_return;
    }
    // Ids of windows already handled. Each is placed once, so a later round does not pull back a
    // window that the user has moved since.
    QSet<qint64> placed;
    while (!stop.isCancelled()) {
        // Must be read before the first wait of the round. If it is 3 here and a window is
        // announced while the tree is being read, m_appeared becomes 4, and the comparison at the
        // end of the round skips the sleep and looks again.
        const quint64 seen = m_appeared;
        // Asked again in each round, because the application may have started further processes in
        // the meantime.
        const QList<qint64> processes = co_await m_running.tiedProcessTree(bundleId);
        if (stop.isCancelled())
            co_return;
        const std::optional<Look> now = co_await look(stop);
        if (stop.isCancelled() || !now)
            co_return;
        // Walks this round's own copy of the tree; a window that opens while the commands run is
        // left to the next round.
        for (const SwayTree::Window& window : now->tree.windows) {
            const qint64 pid = now->processOf(window);
            if (pid <= 0 || !processes.contains(pid) || placed.contains(window.id))
                continue;
            placed.insert(window.id);
            const QString commands = SwayCommands::placing(window, placement, now->tree);
            if (!commands.isEmpty())
                co_await m_connection->run(commands, stop);
            if (stop.isCancelled())
                co_return;
        }
        // Checked only after a complete look, so the windows are looked at once even if
        // subscribing used up all the time.
        const auto left = std::chrono::milliseconds(m_clock.now().msecsTo(until));
        if (left <= std::chrono::milliseconds::zero())
            break;
        if (m_appeared == seen && !co_await m_windowAppeared.wait(left, stop))
            co_return;
    }
    if (placed.isEmpty())
        qCInfo(trovendaleLog).noquote()
            << QStringLiteral("No window of %1 appeared within %2 s; nothing was placed")
                   .arg(bundleId)
                   .arg(placingLimit.count());
}

QCoro::Task<std::optional<AppPlacement>> SwayWindowPlacer::currentPlacement(QString bundleId) {
    const CancellationToken stop = m_stop.token();
    const QList<qint64> processes = co_await m_running.tiedProcessTree(bundleId);
    if (stop.isCancelled())
        co_return std::nullopt;
    const std::optional<Look> now = co_await look(stop);
    if (!now)
        co_return std::nullopt;
    // The first window in the tree's order that belongs to the application speaks for all of its
    // windows. A failed reading and an application without windows both give nullopt.
    for (const SwayTree::Window& window : now->tree.windows) {
        const qint64 pid = now->processOf(window);
        if (pid > 0 && processes.contains(pid)) {
            AppPlacement placement = SwayCommands::placementOf(window, now->tree);
            placement.bundleId = bundleId;
            co_return placement;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<QList<OpenWindow>> SwayWindowPlacer::openWindows(bool allWorkspaces) {
    const std::optional<Look> now = co_await look(m_stop.token());
    QList<OpenWindow> result;
    if (!now)
        co_return result;
    const QHash<qint64, QStringList> processNames = co_await m_running.applicationNames();
    const qint64 own = QCoreApplication::applicationPid();
    for (const SwayTree::Window& window : now->tree.windows) {
        const qint64 pid = now->processOf(window);
        // Leaves out this program's own windows. One whose process is unknown has pid 0 and stays
        // in the list, unlike in follow(), since its class and title can still identify it.
        if (pid == own || (!allWorkspaces && window.workspace != now->tree.currentWorkspace))
            continue;
        OpenWindow open;
        open.title = window.title;
        // The toolkit's own word first, then the launch's, then the class
        // that the program's name usually gives.
        open.names = QStringList{window.appId} + processNames.value(pid) +
                     QStringList{window.windowClass, window.instance};
        open.placement = SwayCommands::placementOf(window, now->tree);
        open.left = window.rect.left();
        result.append(open);
    }
    co_return result;
}

// Takes the text by value: the temporary that showWorkspace() passes is gone after the first
// suspension, while the coroutine's own copy lasts.
QCoro::Task<> SwayWindowPlacer::runCommands(QString commands) {
    co_await m_connection->run(commands, m_stop.token());
}

void SwayWindowPlacer::showWorkspace(int number) {
    // Drops 0 and negative numbers, among them the -1 of a workspace named without a number.
    if (number >= 1)
        startOnNextTurn(this,
                        [this, number] { return runCommands(SwayCommands::showing(number)); });
}

namespace {
// Workspaces numbered higher are not offered (any number can be typed in a
// command, the list stays short).
constexpr int highestListed = 100;
} // namespace

QCoro::Task<QStringList> SwayWindowPlacer::workspaceNames() {
    const std::optional<SwayTree> now = co_await tree(m_stop.token());
    // Numbered from 1 as the default key bindings number them, with the
    // name of each numbered one that is open; sway and i3 make the others
    // when a window is moved there.
    QStringList names;
    // The list has at least ten entries. With workspaces 3 and 12 open, it grows to 12; one
    // numbered 250 is capped by highestListed, so the list ends at 100 and leaves 250 out. The -1
    // of an unnumbered workspace changes nothing.
    int highest = 10;
    if (now) {
        for (const SwayTree::Workspace& workspace : now->workspaces)
            highest = std::max(highest, std::min(workspace.number, highestListed));
    }
    for (int number = 1; number <= highest; ++number) {
        // Without a tree every entry falls back to its plain number, so the caller still gets "1"
        // to "10".
        const SwayTree::Workspace* workspace = now ? now->workspaceNumbered(number) : nullptr;
        names.append(workspace ? workspace->name : QString::number(number));
    }
    co_return names;
}

QCoro::Task<QList<MonitorArea>> SwayWindowPlacer::monitors() {
    const std::optional<SwayTree> now = co_await tree(m_stop.token());
    // A failed reading gives an empty list, the same as no outputs.
    co_return now ? now->outputs : QList<MonitorArea>{};
}
