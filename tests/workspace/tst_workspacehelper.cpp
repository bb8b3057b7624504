/*
 * Checks how a workspace helper opens files, links and applications, with fakes in place of the
 * desktop, the clock, file access and the folder panel. A test prepares the fakes, passes one of
 * the helper's coroutines to the fixture's run(), which drains the fake clock, and then reads back
 * what the fakes recorded: launches, activations, default opens, sleeps and written lines. The
 * fakes keep their state between calls on one fixture, so several tests call twice to see how an
 * application that is already running is treated. Expected sleeps are compared as exact lists, so
 * a change to the helper's timing shows up here as a failure.
 */
#include "FakeClock.h"
#include "FakeDesktop.h"
#include "WorkspaceTestRun.h"
#include "workspace/WorkspaceHelper.h"

#include <QTest>

using namespace std::chrono_literals;
using Sleeps = QList<std::chrono::nanoseconds>;

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row. The tests build their
// own Fixture inside the function, so no row sees launches or sleeps left by another.
class TestWorkspaceHelper : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members are initialised in the order they are declared, so this order matters: desktop
        // is built from clock, and helper is built from all the members above it. Destruction runs
        // the other way, so helper goes first, while everything it was given still exists.
        FakeClock clock;
        FakeDesktop desktop{clock};
        FakeFolderAccess access;
        FakeFolderPanel panel;
        RecordedLines lines;
        WorkspaceHelper helper{{desktop, desktop, access, clock, lines, &panel}};

        // Runs a task to its end and reports how it went. The task that recordOutcome returns is
        // held in a named variable because a discarded temporary would be destroyed at the end of
        // its statement, before the clock has run. The outcome is read after runUntilIdle, when
        // the waits of the task have been worked through.
        Outcome run(QCoro::Task<> task) {
            Outcome outcome;
            auto running = recordOutcome(std::move(task), outcome);
            clock.runUntilIdle();
            return outcome;
        }
        // The links it did not open go to `lost`.
        Outcome run(QCoro::Task<LinkFailures> task, LinkFailures& lost) {
            // The same steps as for a plain task, with a second output. A link that could not be
            // opened is reported through lost and not as an error, so a test that cares must check
            // both: outcome.error can be empty while lost has entries.
            Outcome outcome;
            auto running = recordOutcome(std::move(task), outcome, lost);
            clock.runUntilIdle();
            return outcome;
        }
        // For tests that expect no lost links. A loss does not fail the test by itself; it prints
        // the first lost link and its reason, which helps to explain the comparison that fails
        // afterwards.
        Outcome run(QCoro::Task<LinkFailures> task) {
            LinkFailures lost;
            const Outcome outcome = run(std::move(task), lost);
            if (!lost.isEmpty())
                qWarning() << "links not opened:" << lost.first().link
                           << lost.first().reason.english();
            return outcome;
        }
    };

    static QUrl file(const QString& path) { return QUrl::fromLocalFile(path); }

private Q_SLOTS:
    void waitForAppLaunch_pollsOnItsSchedule_data() {
        QTest::addColumn<int>("checksToFinish");
        QTest::addColumn<int>("expectedChecks");
        QTest::addColumn<Sleeps>("expectedSleeps");
        QTest::addColumn<bool>("timesOut");

        // The full polling schedule, which gets slower as the wait goes on: 11 x 100ms, 5 x 200ms,
        // 4 x 300ms, 2 x 500ms and 6 x 1000ms. That makes 28 sleeps and 1100 + 1000 + 1200 + 1000
        // + 6000 = 10300ms, the elapsed time the test expects on a timeout.
        Sleeps full;
        for (int i = 0; i < 11; ++i)
            full.append(100ms);
        for (int i = 0; i < 5; ++i)
            full.append(200ms);
        for (int i = 0; i < 4; ++i)
            full.append(300ms);
        full.append({500ms, 500ms});
        for (int i = 0; i < 6; ++i)
            full.append(1000ms);

        // The first check comes before any sleep, so an application that is already up costs no
        // waiting.
        QTest::newRow("finished at the first check") << 0 << 1 << Sleeps{} << false;
        // Sleeps lie between checks, so 13 checks need 12 sleeps: the eleven of 100ms and the
        // first of 200ms, 1300ms in all.
        QTest::newRow("finishes on the 13th check") << 13 << 13 << full.mid(0, 12) << false;
        // Here -1 stands for an application that does not finish launching. Checks and sleeps are
        // equal in number, 28 each, so the last sleep is followed by the timeout and not by
        // another check.
        QTest::newRow("never finishes") << -1 << 28 << full << true;
    }

    void waitForAppLaunch_pollsOnItsSchedule() {
        QFETCH(int, checksToFinish);
        QFETCH(int, expectedChecks);
        QFETCH(Sleeps, expectedSleeps);
        QFETCH(bool, timesOut);
        Fixture f;
        f.desktop.setRunning(QStringLiteral("org.example.Slow"), checksToFinish);

        const Outcome outcome =
            f.run(f.helper.waitForAppLaunch(QStringLiteral("org.example.Slow")));

        // Checked first because a task still suspended when the clock runs idle would also have no
        // error, and could pass for a success.
        QVERIFY(outcome.finished);
        QCOMPARE(f.clock.requestedSleeps(), expectedSleeps);
        QCOMPARE(f.desktop.finishedChecks(QStringLiteral("org.example.Slow")), expectedChecks);
        // Besides comparing the result, this protects the block below: a failed QCOMPARE returns
        // from the test, so outcome.error is dereferenced only when it holds a value.
        QCOMPARE(outcome.error.has_value(), timesOut);
        if (timesOut) {
            QCOMPARE(f.clock.elapsed(), 10300ms);
            QCOMPARE(outcome.error->errorDescription(),
                     QStringLiteral("Timed out waiting for org.example.Slow to launch"));
        }
    }

    // The id is neither installed nor set as running in the fake desktop. The helper must still go
    // through all 28 sleeps before it gives up, the same as for an application that is known but
    // slow.
    void waitForAppLaunch_timesOutForAnApplicationThatNeverShowsUp() {
        Fixture f;
        const Outcome outcome =
            f.run(f.helper.waitForAppLaunch(QStringLiteral("org.example.Ghost")));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), WorkspaceError::Kind::appLaunchTimeout);
        QCOMPARE(f.clock.requestedSleeps().size(), 28);
    }

    void openApplication_startsOrActivates() {
        Fixture f;
        const QString id = QStringLiteral("org.example.Editor");
        f.desktop.install(id);

        // The fake desktop counts a launched application as running from here on, which is what
        // makes the second call below take the activating path.
        QVERIFY(!f.run(f.helper.openApplication(FakeDesktop::locationOf(id))).error);
        QCOMPARE(f.desktop.launchedIds(), QStringList{id});
        QVERIFY(f.desktop.launches().first().items.isEmpty());

        // Running now: the second call activates and starts nothing.
        QVERIFY(!f.run(f.helper.openApplication(FakeDesktop::locationOf(id))).error);
        QCOMPARE(f.desktop.launches().size(), 1);
        QCOMPARE(f.desktop.activations(), QStringList{id});
        // Neither starting nor activating waits on the clock here, unlike open(), which sleeps
        // once on both paths.
        QVERIFY(f.clock.requestedSleeps().isEmpty());
    }

    void openApplication_reportsMissingAndFailingEntries() {
        Fixture f;
        const Outcome missing =
            f.run(f.helper.openApplication(FakeDesktop::locationOf(QStringLiteral("gone"))));
        QVERIFY(missing.error);
        // The message carries the path from the location passed in, since there is no installed
        // entry to take a name from.
        QCOMPARE(missing.error->errorDescription(),
                 QStringLiteral("Could not find application /apps/gone.desktop"));

        f.desktop.install(QStringLiteral("broken"));
        f.desktop.setLaunchFailure(QStringLiteral("broken"), QStringLiteral("No such program"));
        const Outcome failed =
            f.run(f.helper.openApplication(FakeDesktop::locationOf(QStringLiteral("broken"))));
        QVERIFY(failed.error);
        QCOMPARE(failed.error->errorDescription(),
                 QStringLiteral("Failed to open: No such program"));
    }

    // The files travel with the start itself: one launch carries both, with no bare start before
    // it. The path with a space checks that the urls arrive unchanged and in order.
    void open_startsAnApplicationThatIsNotRunningOnceWithItsFiles() {
        Fixture f;
        const QString id = QStringLiteral("org.example.Viewer");
        f.desktop.install(id);
        const QList<QUrl> files{file(QStringLiteral("/d/a.pdf")),
                                file(QStringLiteral("/d/b c.pdf"))};

        QVERIFY(!f.run(f.helper.open(files, FakeDesktop::locationOf(id))).error);

        QCOMPARE(f.desktop.launches().size(), 1);
        QCOMPARE(f.desktop.launches().first().items, files);
        QVERIFY(f.desktop.activations().isEmpty());
        QCOMPARE(f.clock.requestedSleeps(), Sleeps{500ms});
    }

    // A running application is activated first and gets its files in a launch of their own. That
    // launch is stamped 100ms, which shows that the single sleep comes before the hand-over and
    // not after it.
    void open_activatesARunningApplicationAndHandsItTheFiles() {
        Fixture f;
        const QString id = QStringLiteral("org.example.Viewer");
        f.desktop.install(id);
        f.desktop.setRunning(id);
        const QList<QUrl> files{file(QStringLiteral("/d/a.pdf"))};

        QVERIFY(!f.run(f.helper.open(files, FakeDesktop::locationOf(id))).error);

        QCOMPARE(f.desktop.activations(), QStringList{id});
        QCOMPARE(f.clock.requestedSleeps(), Sleeps{100ms});
        QCOMPARE(f.desktop.launches().size(), 1);
        QCOMPARE(f.desktop.launches().first().at, 100ms);
        QCOMPARE(f.desktop.launches().first().items, files);
    }

    // An empty list is not an error. The first call starts the application without items; the
    // second finds it running and activates it, so the launch count stays at 1.
    void open_withNoFilesOnlyMakesTheApplicationReady() {
        Fixture f;
        const QString id = QStringLiteral("org.example.Viewer");
        f.desktop.install(id);
        QVERIFY(!f.run(f.helper.open({}, FakeDesktop::locationOf(id))).error);
        QCOMPARE(f.desktop.launches().size(), 1); // started bare
        QVERIFY(!f.run(f.helper.open({}, FakeDesktop::locationOf(id))).error);
        QCOMPARE(f.desktop.launches().size(), 1); // running: activated, nothing handed over
        QCOMPARE(f.desktop.activations(), QStringList{id});
        QVERIFY(f.lines.lines.isEmpty());
    }

    // One unreadable file is enough to hold back the whole list, including the readable one before
    // it. The message names the last part of the folder that holds the refused file:
    // /home/u/Private/b.txt gives "Private".
    void open_refusedOutsideASandboxEndsAtOnce() {
        Fixture f;
        const QString id = QStringLiteral("org.example.Viewer");
        f.desktop.install(id);
        f.access.unreadable.insert(QStringLiteral("/home/u/Private/b.txt"));
        const QList<QUrl> files{file(QStringLiteral("/home/u/Docs/a.txt")),
                                file(QStringLiteral("/home/u/Private/b.txt"))};

        const Outcome outcome = f.run(f.helper.open(files, FakeDesktop::locationOf(id)));

        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), WorkspaceError::Kind::fileAccessDenied);
        const QString description = QStringLiteral(
            "Permission denied to access Private. Please grant access in your system settings.");
        QCOMPARE(outcome.error->errorDescription(), description);
        QCOMPARE(f.lines.lines,
                 QStringList{QStringLiteral("Error during file opening: ") + description});
        // The panel is for sandboxed runs; without a sandbox the refusal is final and the user is
        // not asked.
        QVERIFY(f.panel.requests.isEmpty());
        // Made ready as usual, but handed nothing.
        QCOMPARE(f.desktop.launches().size(), 1);
        QVERIFY(f.desktop.launches().first().items.isEmpty());
    }

    // Crosses both starting states with both answers, since access has to be settled before the
    // application is started or handed anything.
    void open_refusedInASandboxAsksForTheFolderOnce_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("not running, granted") << false << true;
        QTest::newRow("running, granted") << true << true;
        QTest::newRow("not running, cancelled") << false << false;
        QTest::newRow("running, cancelled") << true << false;
    }

    void open_refusedInASandboxAsksForTheFolderOnce() {
        QFETCH(bool, running);
        QFETCH(bool, confirm);
        Fixture f;
        const QString id = QStringLiteral("org.example.Viewer");
        f.desktop.install(id);
        if (running)
            f.desktop.setRunning(id);
        f.access.sandboxed = true;
        f.access.unreadable.insert(QStringLiteral("/home/u/Docs/a.txt"));
        const QUrl docs = file(QStringLiteral("/home/u/Docs"));
        // Without an answer set, the fake panel behaves as if the user had cancelled.
        if (confirm)
            f.panel.answer = docs;
        bool accessHeldAtLaunch = false;
        // Samples access at the moment of the launch, because it has been given up again by the
        // time the helper returns. Bare launches are skipped, so that the sample belongs to the
        // launch that carries the file.
        f.desktop.onLaunch = [&](const FakeDesktop::Launch& launch) {
            if (!launch.items.isEmpty())
                accessHeldAtLaunch = f.access.canRead(QStringLiteral("/home/u/Docs/a.txt"));
        };
        const QList<QUrl> files{file(QStringLiteral("/home/u/Docs/a.txt"))};

        const Outcome outcome = f.run(f.helper.open(files, FakeDesktop::locationOf(id)));

        QCOMPARE(f.panel.requests.size(), 1);
        const FolderAccessRequest& request = f.panel.requests.first();
        QCOMPARE(request.message, QStringLiteral("Grant access to files"));
        QCOMPARE(request.prompt, QStringLiteral("Grant Access"));
        // The panel opens one level above the folder that is needed, so that the folder itself can
        // be picked: for /home/u/Docs/a.txt the folder is /home/u/Docs and the panel starts in
        // /home/u.
        QCOMPARE(request.directory, file(QStringLiteral("/home/u")));
        QVERIFY(request.chooseDirectories && !request.chooseFiles && !request.createDirectories &&
                !request.multipleSelection);
        if (confirm) {
            QVERIFY(!outcome.error);
            QVERIFY(accessHeldAtLaunch);
            // The granted folder is released exactly once, after the hand-over. The next line
            // confirms that the file is unreadable again, so a grant does not outlast the call.
            QCOMPARE(f.access.stopped, QList<QUrl>{docs});
            QVERIFY(!f.access.canRead(QStringLiteral("/home/u/Docs/a.txt")));
            QCOMPARE(f.desktop.launches().last().items, files);
        } else {
            QVERIFY(outcome.error);
            QCOMPARE(outcome.error->errorDescription(),
                     QStringLiteral("Permission denied to access Docs. Please grant access in "
                                    "your system settings."));
            QCOMPARE(f.lines.lines.size(), 1);
            QVERIFY(
                f.lines.lines.first().startsWith(QStringLiteral("Error during file opening: ")));
            // In a sandbox a refusal leaves the application unstarted, while outside one it is
            // still made ready without items.
            QVERIFY(f.desktop.launches().isEmpty());
        }
    }

    // The user does pick a folder, but access to it cannot be taken up. The error then carries the
    // url of the chosen folder, /home/u/Chosen, and not that of the file or its own folder, and
    // nothing is launched.
    void open_aGrantThatCannotBeUsedIsRefused() {
        Fixture f;
        const QString id = QStringLiteral("org.example.Viewer");
        f.desktop.install(id);
        f.access.sandboxed = true;
        f.access.grantsWork = false;
        f.access.unreadable.insert(QStringLiteral("/home/u/Docs/a.txt"));
        f.panel.answer = file(QStringLiteral("/home/u/Chosen"));
        const Outcome outcome = f.run(f.helper.open({file(QStringLiteral("/home/u/Docs/a.txt"))},
                                                    FakeDesktop::locationOf(id)));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->url(), file(QStringLiteral("/home/u/Chosen")));
        QVERIFY(f.desktop.launches().isEmpty());
    }

    void open_aFailedHandOverIsOpenFailedAndWritten() {
        Fixture f;
        const QString id = QStringLiteral("org.example.Viewer");
        f.desktop.install(id);
        f.desktop.setRunning(id);
        f.desktop.setLaunchFailure(id, QStringLiteral("Failed to execute child process"));
        const Outcome outcome =
            f.run(f.helper.open({file(QStringLiteral("/d/a.txt"))}, FakeDesktop::locationOf(id)));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->errorDescription(),
                 QStringLiteral("Failed to open: Failed to execute child process"));
        // The written line is the error's own description with a prefix in front, which is why two
        // "open" phrases follow each other.
        QCOMPARE(
            f.lines.lines,
            QStringList{QStringLiteral(
                "Error during file opening: Failed to open: Failed to execute child process")});
    }

    void normalizedURLString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare host") << "example.com"
                                   << "https://example.com";
        QTest::newRow("host and path") << "example.com/a?b=1"
                                       << "https://example.com/a?b=1";
        QTest::newRow("https") << "https://example.com"
                               << "https://example.com";
        QTest::newRow("other scheme") << "mailto:someone@example.com"
                                      << "mailto:someone@example.com";
        // Normalising adds the scheme without judging the result. Text that is no valid link is
        // turned away later, when it is opened.
        QTest::newRow("unparsable") << "exa mple.com"
                                    << "https://exa mple.com";
        QTest::newRow("localhost:port") << "localhost:8080"
                                        << "https://localhost:8080";
        QTest::newRow("name with a dot, port, path") << "www.example.com:443/x"
                                                     << "https://www.example.com:443/x";
        QTest::newRow("IPv4:port") << "192.168.1.2:8080"
                                   << "https://192.168.1.2:8080";
        QTest::newRow("[IPv6]:port") << "[::1]:8080"
                                     << "https://[::1]:8080";
        QTest::newRow("ssh") << "ssh:host"
                             << "ssh:host";
        QTest::newRow("magnet") << "magnet:?xt=urn:btih:abc"
                                << "magnet:?xt=urn:btih:abc";
    }

    void normalizedURLString() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(WorkspaceHelper::normalizedURLString(text), expected);
    }

    void openWithURL_handsTheLinkToTheApplication_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QUrl>("handed");
        QTest::addColumn<Sleeps>("sleeps");
        // Links wait 500ms whether or not the application was running; files handed to a running
        // one wait 100ms.
        QTest::newRow("bare host, not running")
            << "example.org/x" << false << QUrl("https://example.org/x") << Sleeps{500ms};
        QTest::newRow("with scheme, running")
            << "http://example.org" << true << QUrl("http://example.org") << Sleeps{500ms};
    }

    void openWithURL_handsTheLinkToTheApplication() {
        QFETCH(QString, link);
        QFETCH(bool, running);
        QFETCH(QUrl, handed);
        QFETCH(Sleeps, sleeps);
        Fixture f;
        const QString id = QStringLiteral("org.example.Browser");
        f.desktop.install(id);
        if (running)
            f.desktop.setRunning(id);

        QVERIFY(!f.run(f.helper.openWithURL(link, id)).error);

        QCOMPARE(f.desktop.launches().size(), 1);
        QCOMPARE(f.desktop.launches().first().items, QList<QUrl>{handed});
        // Activation belongs to the running case; a fresh start is not followed by one.
        QCOMPARE(f.desktop.activations(), running ? QStringList{id} : QStringList{});
        QCOMPARE(f.clock.requestedSleeps(), sleeps);
        QVERIFY(f.desktop.defaultOpens().isEmpty());
        QVERIFY(f.lines.lines.isEmpty());
    }

    // Three ways to reach the default handler. Only a failed launch is written as a line; having
    // no application, or one that is not installed, falls back silently. None of them is an error
    // for the caller.
    void openWithURL_fallsBackToTheDefaultHandler_data() {
        QTest::addColumn<std::optional<QString>>("bundleId");
        QTest::addColumn<bool>("launchFails");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no application") << std::optional<QString>() << false << QStringList{};
        QTest::newRow("not installed")
            << std::optional<QString>(QStringLiteral("org.example.Gone")) << false << QStringList{};
        QTest::newRow("launch fails")
            << std::optional<QString>(QStringLiteral("org.example.Browser")) << true
            << QStringList{QStringLiteral("Failed to open URL with browser: Failed to open: boom")};
    }

    void openWithURL_fallsBackToTheDefaultHandler() {
        QFETCH(std::optional<QString>, bundleId);
        QFETCH(bool, launchFails);
        QFETCH(QStringList, lines);
        Fixture f;
        f.desktop.install(QStringLiteral("org.example.Browser"));
        if (launchFails)
            f.desktop.setLaunchFailure(QStringLiteral("org.example.Browser"),
                                       QStringLiteral("boom"));

        QVERIFY(!f.run(f.helper.openWithURL(QStringLiteral("example.org"), bundleId)).error);

        QCOMPARE(f.desktop.defaultOpens(), QList<QUrl>{QUrl("https://example.org")});
        QCOMPARE(f.lines.lines, lines);
        // The fake records a launch attempt even when it fails, hence 1 in the failing row and 0
        // where no launch was tried.
        QCOMPARE(f.desktop.launches().size(), launchFails ? 1 : 0);
    }

    void openWithURL_returnsAnInvalidLinkAndOpensNothing() {
        Fixture f;
        f.desktop.install(QStringLiteral("org.example.Browser"));
        LinkFailures lost;
        QVERIFY(!f.run(f.helper.openWithURL(QStringLiteral("exa mple.org"),
                                            QStringLiteral("org.example.Browser")),
                       lost)
                     .error);
        // The lost entry keeps the text as the caller gave it, without the added https. The extra
        // parentheses are needed because the preprocessor would split the macro arguments at the
        // comma inside the braces.
        QCOMPARE(lost, (LinkFailures{{"exa mple.org", "it is not a valid link"}}));
        QVERIFY(f.lines.lines.isEmpty());
        QVERIFY(f.desktop.launches().isEmpty());
        QVERIFY(f.desktop.defaultOpens().isEmpty());
    }

    // The default handler is the last place a link can go: when it fails too,
    // the link is returned as lost, whichever way it got there.
    void aLinkNoApplicationOpensIsReturned_data() {
        QTest::addColumn<std::optional<QString>>("bundleId");
        QTest::addColumn<bool>("takesLinks");
        QTest::addColumn<bool>("oneStart");
        // A row with oneStart set must also name an application, because the test dereferences
        // bundleId on that path.
        QTest::newRow("no application") << std::optional<QString>() << true << false;
        QTest::newRow("one that takes no links")
            << std::optional<QString>(QStringLiteral("org.example.Viewer")) << false << false;
        QTest::newRow("one that takes no links, one start")
            << std::optional<QString>(QStringLiteral("org.example.Viewer")) << false << true;
    }
    void aLinkNoApplicationOpensIsReturned() {
        QFETCH(std::optional<QString>, bundleId);
        QFETCH(bool, takesLinks);
        QFETCH(bool, oneStart);
        Fixture f;
        f.desktop.install(QStringLiteral("org.example.Viewer"));
        if (!takesLinks)
            f.desktop.setTakesNoLinks(QStringLiteral("org.example.Viewer"));
        f.desktop.setDefaultHandlerFailure(QStringLiteral("no handler for localhost"));
        LinkFailures lost;
        const QString link = QStringLiteral("mailto:a@example.org");
        if (oneStart)
            QVERIFY(
                !f.run(f.helper.openLinks({link}, FakeDesktop::locationOf(*bundleId)), lost).error);
        else
            QVERIFY(!f.run(f.helper.openWithURL(link, bundleId), lost).error);
        QCOMPARE(f.desktop.defaultOpens(), QList<QUrl>{QUrl(link)});
        // The reason joins the link with the handler's own message in brackets. The link already
        // has a scheme, so its text is the same in the entry and in the reason.
        QCOMPARE(lost, (LinkFailures{{link, "no application opens mailto:a@example.org (no "
                                            "handler for localhost)"}}));
        QCOMPARE(lost.first().description("org.example.Viewer"),
                 QStringLiteral("Could not open link \"mailto:a@example.org\" for "
                                "org.example.Viewer: no application opens mailto:a@example.org "
                                "(no handler for localhost)"));
    }

    // A bad link in the middle does not stop the others: of three links, the first and third go
    // out in one start, in order, and the second comes back as lost. One start also means one
    // sleep of 500ms.
    void openLinks_startsAnApplicationThatIsNotRunningOnceWithAllLinks() {
        Fixture f;
        const QString id = QStringLiteral("org.example.Browser");
        f.desktop.install(id);
        const QStringList links{QStringLiteral("example.org"), QStringLiteral("bad link"),
                                QStringLiteral("https://example.net/a")};

        LinkFailures lost;
        QVERIFY(!f.run(f.helper.openLinks(links, FakeDesktop::locationOf(id)), lost).error);

        QCOMPARE(f.desktop.launches().size(), 1);
        QCOMPARE(f.desktop.launches().first().items,
                 (QList<QUrl>{QUrl("https://example.org"), QUrl("https://example.net/a")}));
        QCOMPARE(lost, (LinkFailures{{"bad link", "it is not a valid link"}}));
        QVERIFY(f.lines.lines.isEmpty());
        QCOMPARE(f.clock.requestedSleeps(), Sleeps{500ms});
    }

    // A running application is treated link by link: two links give two launches, two activations
    // and two sleeps, where a fresh start would take them all at once.
    void openLinks_handsEachLinkToARunningApplication() {
        Fixture f;
        const QString id = QStringLiteral("org.example.Browser");
        f.desktop.install(id);
        f.desktop.setRunning(id);
        const QStringList links{QStringLiteral("example.org"), QStringLiteral("example.net")};

        QVERIFY(!f.run(f.helper.openLinks(links, FakeDesktop::locationOf(id))).error);

        QCOMPARE(f.desktop.launches().size(), 2);
        QCOMPARE(f.desktop.launches().at(1).items, QList<QUrl>{QUrl("https://example.net")});
        QCOMPARE(f.desktop.activations(), (QStringList{id, id}));
        QCOMPARE(f.clock.requestedSleeps(), (Sleeps{500ms, 500ms}));
    }

    void linksForAnApplicationThatTakesNoneGoToTheDefaultHandler_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("oneStart");
        QTest::newRow("not running, all links with one start") << false << true;
        QTest::newRow("not running, link by link") << false << false;
        QTest::newRow("running, all links with one start") << true << true;
        QTest::newRow("running, link by link") << true << false;
    }

    // Both ways of passing links must end the same: the application is made ready, and each link
    // goes to the default handler in order.
    void linksForAnApplicationThatTakesNoneGoToTheDefaultHandler() {
        QFETCH(bool, running);
        QFETCH(bool, oneStart);
        Fixture f;
        const QString id = QStringLiteral("org.example.Viewer");
        f.desktop.install(id);
        f.desktop.setTakesNoLinks(id);
        if (running)
            f.desktop.setRunning(id);
        const QStringList links{QStringLiteral("example.org"), QStringLiteral("example.net")};

        if (oneStart) {
            QVERIFY(!f.run(f.helper.openLinks(links, FakeDesktop::locationOf(id))).error);
        } else {
            for (const QString& link : links)
                QVERIFY(!f.run(f.helper.openWithURL(link, id)).error);
        }

        // Made ready without items, however often it was asked.
        QCOMPARE(f.desktop.launches().size(), running ? 0 : 1);
        if (!running)
            QVERIFY(f.desktop.launches().first().items.isEmpty());
        QCOMPARE(f.desktop.defaultOpens(),
                 (QList<QUrl>{QUrl("https://example.org"), QUrl("https://example.net")}));
        // One line is written per link, also when both are passed in a single call.
        QCOMPARE(f.lines.lines.size(), 2);
        QCOMPARE(f.lines.lines.first(), QStringLiteral("org.example.Viewer cannot take links "
                                                       "itself; opening https://example.org with "
                                                       "its default handler"));
    }
};

// Provides a main() with a core application and no GUI, so the tests need no display. The moc
// include after it is required because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestWorkspaceHelper)
#include "tst_workspacehelper.moc"
