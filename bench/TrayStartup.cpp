/*
 * Sets up a private desktop with a tray and measures the program's window in it. The benchmark's
 * main process starts the X server, the bus and then a copy of its own executable as the watcher,
 * and hands the resulting environment to its children. The measured child watches the main thread
 * from its first paint until the tray menu is full, and only then runs the caller's further
 * measurements.
 */
#include "TrayStartup.h"

#include "FakeStatusNotifierWatcher.h"
#include "FirstPaint.h"
#include "Measures.h"
#include "StallWatch.h"
#include "shell/WindowEntry.h"
#include "ui/app/MainWindow.h"
#include "ui/sets/SetSidebar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QListView>
#include <QMenu>

using Measures::report;

// The watcher serves until it is ended, so it is killed here and waited for before the bus and X
// server it was started beside are destroyed.
TrayStartup::~TrayStartup() {
    if (m_watcher.state() != QProcess::NotRunning) {
        m_watcher.kill();
        m_watcher.waitForFinished(5000);
    }
}

QString TrayStartup::start() {
    if (QString error = m_x.start(); !error.isEmpty())
        return error;
    if (QString error = m_bus.start(); !error.isEmpty())
        return error;
    // The watcher must join the private bus, so its address has to be known first; that is why the
    // bus starts before this process does.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    m_watcher.setProcessEnvironment(environment);
    m_watcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_watcher.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--tray-watcher")});
    QDeadlineTimer deadline(20000);
    QByteArray said;
    // Output is gathered across reads because "ready" may arrive in pieces. The short waits let
    // the loop notice within about 100 ms that the watcher has died or the 20 s are over.
    while (!said.contains("ready") && !deadline.hasExpired() &&
           m_watcher.state() != QProcess::NotRunning) {
        m_watcher.waitForReadyRead(100);
        said += m_watcher.readAllStandardOutput();
    }
    return said.contains("ready") ? QString() : QStringLiteral("the tray's watcher did not start");
}

QProcessEnvironment TrayStartup::environmentFor(QProcessEnvironment user) const {
    const QProcessEnvironment x = m_x.environment();
    for (const char* name : {"DISPLAY", "XDG_SESSION_TYPE"})
        user.insert(QString::fromLatin1(name), x.value(QString::fromLatin1(name)));
    // These describe the caller's own desktop and would not fit the private X server.
    for (const char* name : {"WAYLAND_DISPLAY", "XAUTHORITY", "XDG_CURRENT_DESKTOP"})
        user.remove(QString::fromLatin1(name));
    user.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    user.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    return user;
}

int TrayStartup::serveWatcher(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeStatusNotifierWatcher watcher;
    watcher.hostRegistered = true;
    if (!watcher.start(bus))
        return 1;
    // Said only once the watcher has started on the bus, so no measured window comes up before its
    // tray host is there.
    report("ready", 1);
    return QCoreApplication::exec();
}

namespace {
// Whether the tray menu's two lists of every set are there: two menus of
// `sets` lines each.
bool menuFilled(int sets) {
    // The size must match exactly, so a menu still being filled does not count; with 1,000 sets,
    // two menus of 1,000 actions are needed.
    int full = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (const auto* menu = qobject_cast<const QMenu*>(widget))
            full += menu->actions().size() == sets ? 1 : 0;
    }
    return full >= 2;
}
} // namespace

int TrayStartup::childProgram(int argc, char** argv, int sets,
                              const std::function<void(MainWindow&)>& thenMeasure) {
    QApplication app(argc, argv);
    WindowEntry::WindowProgram program;
    MainWindow& window = program.window();
    StallWatch stalls;
    QElapsedTimer sincePaint;
    // The stall watch starts inside the paint callback, so start-up itself is not taken for a
    // stall.
    FirstPaint first(window.sidebar()->list()->viewport(), [&] {
        report("painted", 0);
        report("paint-cpu-ms", Measures::processCpuMilliseconds());
        sincePaint.start();
        stalls.start();
    });
    window.show();
    // Checked on every tenth tick of the stall watch at most, to cost it nothing.
    int wakeups = 0;
    // Until the paint, the first test ends the condition early and wakeups stays at 0. Afterwards
    // the menus are examined on wakeups 10, 20, 30 and so on, with the stall watch's timer keeping
    // the loop awake.
    while (!sincePaint.isValid() || ++wakeups % 10 != 0 || !menuFilled(sets)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (sincePaint.isValid() && sincePaint.elapsed() > 120'000) {
            report("fill-ms", -1);
            return 1;
        }
    }
    // Stopped before the renames, which would otherwise count as stalls of the filling.
    stalls.stop();
    report("fill-ms", Measures::milliseconds(sincePaint));
    report("stall-ms", stalls.longestMs());
    report("stall-cpu-ms", stalls.longestCpuMs());
    report("cpu-ms", Measures::processCpuMilliseconds());
    report("peak-kb", double(Measures::peakKilobytes()));
    thenMeasure(window);
    return 0;
}
