/*
 * Runs the startup notification, window lookup and activation code as clients of a private X
 * server, with small test programs as the applications. The session is started once and shared by
 * all tests, while each test opens its own connections and cleanup() kills the programs it
 * started. Startup messages are checked from outside, by a separate observer connection that has
 * to exist before the launch it watches. Time limits of startup sequences run on a fake clock, but
 * the server, the window manager and the programs work in real time, so their results are polled
 * with generous timeouts.
 */
#include "FakeClock.h"
#include "XvfbSession.h"
#include "platform/linux/startup/StartupIds.h"
#include "platform/linux/startup/StartupLaunchContext.h"
#include "platform/linux/startup/StartupSequences.h"
#include "platform/linux/startup/X11StartupListener.h"
#include "platform/linux/x11/X11Activator.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gio/gdesktopappinfo.h>
#include <memory>

// Startup messages, windows and activation against a real X server with a
// real window manager (Xvfb and openbox, started here).
class TestX11Signals : public QObject {
    Q_OBJECT

private:
    // Its environment names the private display. Connections and programs have to take it from
    // here, because the test process's own environment may point at another display or at none.
    XvfbSession m_session;
    QTemporaryDir m_files;
    QList<QProcess*> m_windows;
    // Process IDs of programs spawned by GIO, which have no QProcess to stop them through.
    QList<qint64> m_launched;

    // Opens a new connection on every call, owned by the caller, so that sender, listener and
    // observer are separate X clients. The name hides QObject::connect inside this class; a signal
    // connection has to be written with the QObject:: prefix.
    std::unique_ptr<XcbConnection> connect() {
        return XcbConnection::open(m_session.environment());
    }

    // A test application whose window maps after `delayMs`.
    QProcess* startWindow(const QStringList& arguments) {
        // Returns without waiting for the program to start or its window to map, so callers poll
        // for the window. cleanup() deletes the process, and the pointer is not valid beyond the
        // test that asked for it.
        auto* process = new QProcess(this);
        process->setProcessEnvironment(m_session.environment());
        process->start(QStringLiteral(TESTWINDOW_PATH), arguments);
        m_windows.append(process);
        return process;
    }
    // The property arrives as raw bytes, and the first four hold the window ID. The result is 0
    // when the property is missing or shorter, which equals no real window, so a poll simply goes
    // on.
    static qint64 activeWindow(XcbConnection& x) {
        const auto value = x.property(x.root(), x.ewmh()->_NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW);
        return value && value->size() >= 4 ? *reinterpret_cast<const quint32*>(value->constData())
                                           : 0;
    }
    // The application ID is one that no test window carries, so a match can come only from the
    // process ID.
    static X11WindowOwner ownerOf(QProcess* process) {
        return X11WindowOwner{QStringLiteral("x.unmatched"), {}, {process->processId()}};
    }
    // Asks the server anew on each call, which makes it fit for polling. A window that exists but
    // is not mapped yet counts as none.
    static std::optional<X11Window> mappedWindowOf(XcbConnection& x, const X11WindowOwner& owner) {
        for (const X11Window& window : X11Windows(x).of(owner)) {
            if (window.mapped)
                return window;
        }
        return std::nullopt;
    }
    // `exec` goes in last, so a caller can add further keys after a line break, as
    // failedLaunchEndsItsSequence() does with Path. StartupWMClass is "delayed", the instance name
    // that the launched test window is given.
    QString writeEntry(const QString& name, const QByteArray& exec) {
        const QString path = m_files.filePath(name + QStringLiteral(".desktop"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(
                "[Desktop Entry]\nType=Application\nName=Delayed Window \"Test\"\nIcon=test-icon\n"
                "StartupNotify=true\nStartupWMClass=delayed\nExec=" +
                exec + "\n");
        return path;
    }
    // GIO calls this with each process it spawned, and `data` is the test object passed to the
    // launch call. Recording the ID is what lets cleanup() end the program.
    static void recordPid(GDesktopAppInfo*, GPid pid, gpointer data) {
        static_cast<TestX11Signals*>(data)->m_launched.append(pid);
    }
    // Launches the entry through GIO as the workspace does; GIO's error text, or empty.
    QString launch(const QString& path, StartupLaunchContext& context) {
        // The deleter releases the GIO object on every way out, the early return included.
        std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> info(
            g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData()),
            &g_object_unref);
        if (!info)
            return QStringLiteral("entry not loaded");
        const QProcessEnvironment environment = m_session.environment();
        // GIO starts the program with the context's environment, so the private display has to be
        // set there for the window to appear on the right server.
        for (const char* name : {"DISPLAY", "XDG_SESSION_TYPE", "HOME"})
            g_app_launch_context_setenv(
                context.get(), name,
                environment.value(QString::fromLatin1(name)).toUtf8().constData());
        GError* error = nullptr;
        const bool ok = g_desktop_app_info_launch_uris_as_manager(
            info.get(), nullptr, context.get(), G_SPAWN_DEFAULT, nullptr, nullptr, &recordPid, this,
            &error);
        // The text is copied before g_clear_error frees it.
        const QString message = error ? QString::fromUtf8(error->message) : QString();
        g_clear_error(&error);
        // A failure without a text becomes "failed", so that an empty string means success and
        // nothing else.
        return ok ? QString() : (message.isEmpty() ? QStringLiteral("failed") : message);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_files.isValid());
        // start() returns an error text, empty on success. A failure here makes Qt Test skip all
        // the test functions, which could do nothing without the server.
        const QString failure = m_session.start();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }
    // Qt Test calls this after every test function, failed ones included, so no window is left to
    // match, cover or take the focus in the next test.
    void cleanup() {
        for (QProcess* process : std::as_const(m_windows)) {
            process->kill();
            process->waitForFinished(5000);
            delete process;
        }
        m_windows.clear();
        for (const qint64 pid : std::as_const(m_launched))
            ::kill(pid_t(pid), SIGKILL);
        m_launched.clear();
    }

    // The session type decides before the display does: the same server that refuses nothing in
    // the second check must be left alone in the first. The last case names a display on which no
    // server listens, and opening it gives null rather than an error to handle.
    void noX11ConnectionInAWaylandSession() {
        QProcessEnvironment environment = m_session.environment();
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        QVERIFY(!XcbConnection::open(environment)); // although the X server is there
        QVERIFY(connect());
        QProcessEnvironment unreachable = m_session.environment();
        unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":65000"));
        QVERIFY(!XcbConnection::open(unreachable));
    }

    void startupSequenceOnTheRootWindow() {
        FakeClock clock;
        // Sending and listening use two connections here, and the observer below a third, so what
        // the observer receives has really passed through the server.
        StartupSequences sequences(connect(), std::make_unique<X11StartupListener>(connect()),
                                   clock);
        // Created before begin(), since a message sent before it listens would not be delivered to
        // it later.
        X11StartupListener observer(connect());
        QSignalSpy messages(&observer, &X11StartupListener::received);

        // One X client message carries 20 bytes, so this name spans several. The quotes and the
        // comma check that the text is escaped and put together again unchanged.
        StartupLaunch launch{QStringLiteral("org.example.LongNamedEditor"),
                             QStringLiteral("A \"quoted\" name, longer than one piece"),
                             QStringLiteral("accessories-text-editor"), QStringLiteral("editor"),
                             QStringLiteral("/usr/bin/editor")};
        const QString id = sequences.begin(launch);
        QVERIFY(id.contains(QLatin1String("_TIME")));
        QVERIFY(StartupIds::timestampOf(id) != 0); // the server's time
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
        const auto announced = messages.at(0).at(0).value<StartupMessage>();
        QCOMPARE(announced.type, QStringLiteral("new"));
        QCOMPARE(announced.id(), id);
        QCOMPARE(announced.value(QStringLiteral("NAME")), launch.name);
        QCOMPARE(announced.value(QStringLiteral("APPLICATION_ID")), launch.desktopId);
        QCOMPARE(announced.value(QStringLiteral("WMCLASS")), QStringLiteral("editor"));
        QCOMPARE(announced.value(QStringLiteral("SCREEN")), QStringLiteral("0"));
        QCOMPARE(sequences.openSequenceOf(launch.desktopId), id);

        sequences.end(id);
        sequences.end(id); // once only
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, 10000);
        QCOMPARE(messages.at(1).at(0).value<StartupMessage>(), StartupMessage::remove(id));
        QVERIFY(sequences.openSequenceOf(launch.desktopId).isEmpty());

        // A launch that never completes ends at the limit, so no busy cursor lingers.
        const QString late = sequences.begin(launch);
        // The observer's list should now read new, remove, new. Had the repeated end() sent a
        // second remove, it would have taken a place in the list, and index 3 below would not hold
        // the message for `late`.
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 3, 10000);
        // The two steps add up to exactly the limit: all but one millisecond, then the last one.
        clock.advance(StartupSequences::limit - std::chrono::milliseconds(1));
        clock.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 4, 10000);
        QCOMPARE(messages.at(3).at(0).value<StartupMessage>(), StartupMessage::remove(late));
        clock.runUntilIdle();
    }

    void launchedApplicationCompletesItsSequence() {
        FakeClock clock;
        StartupSequences sequences(connect(), std::make_unique<X11StartupListener>(connect()),
                                   clock);
        QSignalSpy completed(&sequences, &StartupSequences::completed);
        StartupLaunchContext context(sequences);
        // The window waits 300 ms before it maps, so the sequence is still open when its ID is
        // read right after the launch.
        const QString entry =
            writeEntry(QStringLiteral("org.example.Delayed"),
                       QByteArray(TESTWINDOW_PATH) + " --delay 300 --class delayed,Delayed");
        QCOMPARE(launch(entry, context), QString());
        QCOMPARE(m_launched.size(), 1);
        const QString id = sequences.openSequenceOf(QStringLiteral("org.example.Delayed"));
        QVERIFY(!id.isEmpty());
        // The application got the ID, mapped its window and sent `remove:` itself.
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 20000);
        QCOMPARE(completed.at(0).at(0).toString(), id);
        QVERIFY(sequences.hasCompletedLaunch(QStringLiteral("org.example.Delayed")));
        auto x = connect();
        // No process ID is given, so the window has to be found by StartupWMClass: "delayed" is
        // the instance part of the class "delayed,Delayed".
        const X11WindowOwner byClass{
            QStringLiteral("org.example.Delayed"), QStringLiteral("delayed"), {}};
        // The client asked for the map; the window manager maps it in its own time.
        QTRY_VERIFY_WITH_TIMEOUT(mappedWindowOf(*x, byClass), 10000);
        clock.runUntilIdle();
    }

    void failedLaunchEndsItsSequence() {
        FakeClock clock;
        // Without a listener nothing can report a completion from outside, so the end of the
        // sequence has to come from the failed launch itself.
        StartupSequences sequences(connect(), nullptr, clock);
        X11StartupListener observer(connect());
        QSignalSpy messages(&observer, &X11StartupListener::received);
        StartupLaunchContext context(sequences);
        // GIO cannot spawn in a working folder that is not there.
        const QString entry = writeEntry(
            QStringLiteral("org.example.Unspawnable"),
            "/bin/true\nPath=" + QFile::encodeName(m_files.filePath(QStringLiteral("gone"))));
        std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> info(
            g_desktop_app_info_new_from_filename(QFile::encodeName(entry).constData()),
            &g_object_unref);
        QVERIFY(info);
        GError* error = nullptr;
        // GIO reports the failed launch back to the launch context, and that has to end the
        // sequence. No environment or PID callback is set, as no process comes to life.
        QVERIFY(!g_desktop_app_info_launch_uris_as_manager(info.get(), nullptr, context.get(),
                                                           G_SPAWN_DEFAULT, nullptr, nullptr,
                                                           nullptr, nullptr, &error));
        g_clear_error(&error);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, 10000);
        const auto announced = messages.at(0).at(0).value<StartupMessage>();
        QCOMPARE(announced.type, QStringLiteral("new"));
        // The ID was made inside the launch, so the test learns it from the announcement and
        // expects the remove message to carry the same one.
        QCOMPARE(messages.at(1).at(0).value<StartupMessage>(),
                 StartupMessage::remove(announced.id()));
        clock.runUntilIdle();
    }

    void windowMapsAfterADelay() {
        auto x = connect();
        QProcess* process =
            startWindow({QStringLiteral("--delay"), QStringLiteral("1500"),
                         QStringLiteral("--class"), QStringLiteral("slow,Slow"),
                         QStringLiteral("--gtk-id"), QStringLiteral("org.example.Slow")});
        QVERIFY(process->waitForStarted(10000));
        // The process runs but its window is 1500 ms away, so the lookup has to come back empty
        // here and not report a window too early.
        QVERIFY(!mappedWindowOf(*x, ownerOf(process)));
        QTRY_VERIFY_WITH_TIMEOUT(mappedWindowOf(*x, ownerOf(process)), 20000);
        const X11Window window = *mappedWindowOf(*x, ownerOf(process));
        QCOMPARE(window.pid, process->processId());
        // "slow,Slow" arrives as two values, the instance name before the comma and the class name
        // after it.
        QCOMPARE(window.instanceName, QStringLiteral("slow"));
        QCOMPARE(window.className, QStringLiteral("Slow"));
        QCOMPARE(window.gtkApplicationId, QStringLiteral("org.example.Slow"));
    }

    // Every row is checked against the same window: instance "tool-x", class "Tool", GTK ID
    // "org.example.Tool". StartupWMClass may equal either class part but keeps its case, so "tool"
    // fails, while the desktop ID matches in any case, so "TOOL-X" succeeds. In the last row the
    // ID alone would match, but a StartupWMClass that is given takes precedence, and "Other" fits
    // nothing.
    void windowsOfAnApplication_data() {
        QTest::addColumn<QString>("desktopId");
        QTest::addColumn<QString>("startupWmClass");
        QTest::addColumn<bool>("owns");
        QTest::newRow("StartupWMClass, class part") << "org.example.Any"
                                                    << "Tool" << true;
        QTest::newRow("StartupWMClass, instance part") << "org.example.Any"
                                                       << "tool-x" << true;
        QTest::newRow("StartupWMClass is exact") << "org.example.Any"
                                                 << "tool" << false;
        QTest::newRow("the ID, in any case") << "TOOL-X"
                                             << "" << true;
        QTest::newRow("_GTK_APPLICATION_ID") << "org.example.Tool"
                                             << "" << true;
        QTest::newRow("another application") << "org.example.Other"
                                             << "" << false;
        QTest::newRow("another StartupWMClass") << "tool-x"
                                                << "Other" << false;
    }
    void windowsOfAnApplication() {
        QFETCH(QString, desktopId);
        QFETCH(QString, startupWmClass);
        QFETCH(bool, owns);
        auto x = connect();
        // With --no-pid the window does not state its process, which leaves the names as the only
        // way to tell whose it is.
        QProcess* process = startWindow({QStringLiteral("--no-pid"), QStringLiteral("--class"),
                                         QStringLiteral("tool-x,Tool"), QStringLiteral("--gtk-id"),
                                         QStringLiteral("org.example.Tool")});
        // A match known to work is awaited first. Without it, the rows that expect no match would
        // pass simply because the window was not there yet.
        const X11WindowOwner byClass{QStringLiteral("tool-x"), {}, {}};
        QTRY_VERIFY_WITH_TIMEOUT(mappedWindowOf(*x, byClass), 20000);
        const X11WindowOwner owner{desktopId, startupWmClass, {}};
        QCOMPARE(!X11Windows(*x).of(owner).isEmpty(), owns);
        Q_UNUSED(process);
    }

    void activationRaisesACoveredWindow() {
        auto x = connect();
        QProcess* first = startWindow({QStringLiteral("--class"), QStringLiteral("first,First")});
        QTRY_VERIFY_WITH_TIMEOUT(mappedWindowOf(*x, ownerOf(first)), 20000);
        // Its ID is kept from before the second window starts, to recognise it after the
        // activation.
        const X11Window covered = *mappedWindowOf(*x, ownerOf(first));
        QProcess* second =
            startWindow({QStringLiteral("--class"), QStringLiteral("second,Second")});
        QTRY_VERIFY_WITH_TIMEOUT(mappedWindowOf(*x, ownerOf(second)), 20000);
        const X11Window cover = *mappedWindowOf(*x, ownerOf(second));
        // Both fill the screen: the newer one covers the older and has the focus.
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(*x), qint64(cover.id), 20000);
        // The list runs from the bottom of the stack to the top, so the last window is the one in
        // front.
        QCOMPARE(X11Windows(*x).topLevels().last().id, cover.id);

        X11Activator(*x).activate(X11Windows(*x).of(ownerOf(first)));
        // Focus and stacking are changed by the window manager in its own time and are waited for
        // separately; either alone would not show that the window is both active and visible.
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(*x), qint64(covered.id), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Windows(*x).topLevels().last().id, covered.id, 20000);
    }

    void aStalledServerIsNotWaitedFor() {
        auto x = connect();
        QProcess* shown = startWindow({QStringLiteral("--class"), QStringLiteral("stall,Stall")});
        QTRY_VERIFY_WITH_TIMEOUT(mappedWindowOf(*x, ownerOf(shown)), 20000);
        // Shows that the server gives a time stamp while it runs, so the missing one below is due
        // to the stop.
        QVERIFY(x->serverTime() != XCB_CURRENT_TIME);
        const pid_t server = pid_t(m_session.serverProcessId());
        // SIGSTOP freezes the server but leaves its socket open, so requests are still accepted
        // and only the answers fail to come.
        QCOMPARE(::kill(server, SIGSTOP), 0);
        // Both results are stored and compared only after SIGCONT. A failed comparison returns
        // from the test at once, and made earlier it would leave the server frozen for all the
        // tests that follow.
        const xcb_timestamp_t time = x->serverTime();
        const QList<X11Window> windows = X11Windows(*x).topLevels();
        ::kill(server, SIGCONT);
        // No answer in time: no time stamp and no windows, rather than a wait without end.
        QCOMPARE(time, xcb_timestamp_t(XCB_CURRENT_TIME));
        QVERIFY(windows.isEmpty());
        // The connection stays usable once the server answers again.
        QVERIFY(x->serverTime() != XCB_CURRENT_TIME);
        // The stopped requests must not disturb later ones: the window shown before the stop is
        // found again over the same connection.
        QVERIFY(mappedWindowOf(*x, ownerOf(shown)));
    }
};

// Qt needs no display of its own here, because the X server is reached through xcb; the core
// application supplies the event loop that the polling macros and the signals rely on.
QTEST_GUILESS_MAIN(TestX11Signals)
#include "tst_x11signals.moc"
