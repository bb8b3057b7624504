/*
 * Waits for an application's windows to appear and puts them where a placement says, and reads
 * back where windows are now. place starts a follow, which looks at the top-level windows
 * repeatedly until its time is up and hands each new one to apply. A window belongs to an
 * application when its process is in the tree WindowOwners gives. The follows share m_following,
 * which settled waits on, and the token of m_stop, which follow must check after a wait before it
 * touches a member.
 */
#include "platform/linux/placing/X11WindowPlacer.h"

#include "platform/Clock.h"
#include "platform/LogChannel.h"
#include "platform/NextTurn.h"
#include "platform/linux/placing/WindowOwners.h"
#include "platform/linux/placing/X11Desktop.h"
#include "platform/linux/startup/StartupIds.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XcbConnection.h"
#include "workspace/PlacementGeometry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <functional>

std::unique_ptr<X11WindowPlacer> X11WindowPlacer::open(WindowOwners& running, Clock& clock,
                                                       const QProcessEnvironment& environment) {
    std::unique_ptr<XcbConnection> connection = XcbConnection::open(environment);
    if (!connection)
        return nullptr;
    return std::make_unique<X11WindowPlacer>(std::move(connection), running, clock);
}

// The later initialisers dereference m_connection, so it must stay declared before m_desktop and
// m_windows: members are initialised in the order of their declaration.
X11WindowPlacer::X11WindowPlacer(std::unique_ptr<XcbConnection> connection, WindowOwners& running,
                                 Clock& clock)
    : m_connection(std::move(connection)), m_desktop(std::make_unique<X11Desktop>(*m_connection)),
      m_windows(std::make_unique<X11Windows>(*m_connection)), m_running(running), m_clock(clock) {}

X11WindowPlacer::~X11WindowPlacer() {
    // Follows still waiting hold their own token, and learn from it that the placer is gone.
    m_stop.cancel();
}

void X11WindowPlacer::place(QString bundleId, AppPlacement placement) {
    // Counted here and not in follow, which starts on a later turn: a settled called straight
    // after place would otherwise find 0 and return at once.
    ++m_following;
    startOnNextTurn(this, [this, bundleId, placement] { return follow(bundleId, placement); });
}

QCoro::Task<> X11WindowPlacer::settled() {
    const CancellationToken stop = m_stop.token();
    // Placings started during the wait are waited for too.
    while (m_following > 0 && !stop.isCancelled())
        co_await m_clock.sleep(lookEvery, stop);
}

QCoro::Task<> X11WindowPlacer::follow(QString bundleId, AppPlacement placement) {
    const CancellationToken stop = m_stop.token();
    // Counted down however the placing ends, unless the placer is gone.
    const std::unique_ptr<X11WindowPlacer, std::function<void(X11WindowPlacer*)>> ending(
        this, [stop](X11WindowPlacer* placer) {
            // The pointer is a scope guard: this deleter runs on every way out of follow,
            // exceptions included, and frees nothing.
            if (!stop.isCancelled())
                --placer->m_following;
        });
    // Each window is placed once. Without this set, every look would pull back a window the user
    // has moved since.
    QSet<quint32> placed;
    const QDateTime until = m_clock.now().addDuration(placingLimit);
    while (!stop.isCancelled()) {
        const QList<qint64> processes = co_await m_running.tiedProcessTree(bundleId);
        if (stop.isCancelled())
            co_return;
        for (const X11Window& window : m_windows->topLevels()) {
            if (window.pid > 0 && processes.contains(window.pid) && !placed.contains(window.id)) {
                apply(window.id, placement);
                // Marked even when apply found no state or no frame: a window gets one attempt.
                placed.insert(window.id);
            }
        }
        // Tested after the look, so at least one look takes place. Finding a window does not end
        // the loop, as an application may open more of them.
        if (m_clock.now() >= until)
            break;
        try {
            co_await m_clock.sleep(lookEvery, stop);
        } catch (const CancellationError&) {
            // The sleep was cancelled because the placer is going away, so not even the log line
            // below is reached.
            co_return;
        }
    }
    if (placed.isEmpty())
        qCInfo(trovendaleLog).noquote()
            << QStringLiteral("No window of %1 appeared within %2 s; nothing was placed")
                   .arg(bundleId)
                   .arg(placingLimit.count());
}

void X11WindowPlacer::apply(quint32 window, const AppPlacement& placement) {
    const std::optional<X11WindowState> state = m_desktop->stateOf(window);
    if (!state)
        return;
    if (placement.workspace) {
        const int count = m_desktop->desktopCount();
        // Workspaces count from 1 and desktops from 0: workspace 3 is desktop 2. An unknown
        // current desktop is -1 and fails the range test, after which the window is still sized
        // and positioned below.
        const int desktop = *placement.workspace == AppPlacement::currentWorkspace
                                ? m_desktop->currentDesktop()
                                : *placement.workspace - 1;
        if (desktop >= 0 && desktop < count)
            m_desktop->moveToDesktop(window, desktop);
        else
            qCWarning(trovendaleLog).noquote()
                << QStringLiteral("Workspace %1 is not there (the desktop has %2); window %3 "
                                  "stays where it is")
                       .arg(desktop + 1)
                       .arg(count)
                       .arg(window);
    }
    if (placement.place == AppPlacement::Place::maximised) {
        m_desktop->setMaximised(window, true);
        return;
    }
    const std::optional<QRect> frame =
        PlacementGeometry::frameFor(placement, m_desktop->monitors(), state->frame);
    if (!frame)
        return;
    // A window manager may refuse to move or resize a maximised window, so that state is lifted
    // first.
    if (state->maximised)
        m_desktop->setMaximised(window, false);
    m_desktop->moveResize(window, *frame);
}

std::optional<AppPlacement> X11WindowPlacer::placementOf(quint32 window) {
    const std::optional<X11WindowState> state = m_desktop->stateOf(window);
    if (!state)
        return std::nullopt;
    AppPlacement placement;
    if (state->maximised)
        placement.place = AppPlacement::Place::maximised;
    else
        placement = PlacementGeometry::placementOf(state->frame, m_desktop->monitors());
    // The reverse of apply: desktop 2 becomes workspace 3, and a window on all desktops leaves the
    // workspace unset. This follows the branch above because its else replaces the whole
    // placement.
    if (state->desktop != X11WindowState::onAllDesktops)
        placement.workspace = state->desktop + 1;
    return placement;
}

QCoro::Task<std::optional<AppPlacement>> X11WindowPlacer::currentPlacement(QString bundleId) {
    const QList<qint64> processes = co_await m_running.tiedProcessTree(bundleId);
    const QList<X11Window> windows = m_windows->topLevels();
    // The topmost of its windows is the one the user sees as its main window.
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        // The first match decides alone: if that window closes before its state is read, the
        // result is nullopt and lower windows are not tried.
        if (window->pid > 0 && processes.contains(window->pid)) {
            std::optional<AppPlacement> placement = placementOf(window->id);
            if (placement)
                placement->bundleId = bundleId;
            co_return placement;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<QList<OpenWindow>> X11WindowPlacer::openWindows(bool allWorkspaces) {
    QList<OpenWindow> result;
    // Read once for all windows; a process missing from this reading adds no names to its windows.
    const QHash<qint64, QStringList> processNames = co_await m_running.applicationNames();
    const int current = m_desktop->currentDesktop();
    const qint64 own = QCoreApplication::applicationPid();
    for (const X11Window& window : m_windows->topLevels()) {
        if (window.pid == own)
            continue;
        const std::optional<X11WindowState> state = m_desktop->stateOf(window.id);
        if (!state || state->transient || !state->normal)
            continue;
        // When the current desktop is unknown, only windows on all desktops pass.
        if (!allWorkspaces && state->desktop != X11WindowState::onAllDesktops &&
            state->desktop != current)
            continue;
        OpenWindow open;
        open.title = state->title;
        // The toolkit's own word first, then the launch's, then the class
        // that the program's name usually gives.
        open.names =
            QStringList{window.gtkApplicationId, StartupIds::applicationOf(window.startupId)} +
            processNames.value(window.pid) + QStringList{window.className, window.instanceName};
        // This asks the server for the window's state again; if the window has closed since, a
        // default placement stands in.
        open.placement = placementOf(window.id).value_or(AppPlacement{});
        open.left = state->frame.left();
        result.append(open);
    }
    co_return result;
}

void X11WindowPlacer::showWorkspace(int number) {
    // An unanswered count is 0, so every number is then ignored.
    if (number >= 1 && number <= m_desktop->desktopCount())
        m_desktop->showDesktop(number - 1);
}

QCoro::Task<QStringList> X11WindowPlacer::workspaceNames() {
    QStringList names = m_desktop->desktopNames();
    const int count = m_desktop->desktopCount();
    // The window manager may keep more or fewer names than there are desktops. With 4 desktops and
    // the names "Mail", "" and "Web", the result is "Mail", "2", "Web", "4".
    names = names.mid(0, count);
    for (int i = int(names.size()); i < count; ++i)
        names.append(QString::number(i + 1));
    for (int i = 0; i < count; ++i) {
        if (names[i].isEmpty())
            names[i] = QString::number(i + 1);
    }
    co_return names;
}

QCoro::Task<QList<MonitorArea>> X11WindowPlacer::monitors() {
    co_return m_desktop->monitors();
}
