/*
 * Runs the quitting of a set against fake applications on a fake clock, so that waits of seconds
 * pass at once and can be compared exactly. A test says which applications run and how they react,
 * starts the quit as a coroutine, lets the clock run until nothing is pending and then reads who
 * was asked and when. The view model must be made through makeWith, which gives it the fake
 * closer.
 */
#include "FakeCloser.h"
#include "ViewModelFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Request = ApplicationCloser::Request;

namespace {

struct QuitFixture : ViewModelFixture {
    // Built on the clock of the base class, which is constructed first, so both the closer and the
    // view model count the same time.
    FakeCloser closer{clock};

    TrovendaleViewModel& makeWith(const QList<AppSet>& sets, const QList<AppInfo>& apps = {}) {
        store(sets);
        ViewModelServices s = services(false);
        s.closer = &closer;
        viewModel = std::make_unique<TrovendaleViewModel>(s);
        viewModel->setInstalledApps(apps);
        return *viewModel;
    }

    // The set is taken by value because the coroutine may be suspended long after the call
    // returns. The two results are references, so the caller's variables have to outlive the run.
    // The view model is not touched after the wait, which lets a test destroy it meanwhile.
    QCoro::Task<> start(AppSet set, QStringList& stillRunning, bool& finished) {
        TrovendaleViewModel* vm = viewModel.get();
        stillRunning = co_await vm->quitAppSet(set);
        finished = true;
    }

    QStringList quit(const AppSet& set) {
        QStringList stillRunning;
        bool finished = false;
        // The task runs up to its first wait at once; the clock has to be driven for the rest.
        auto task = start(set, stillRunning, finished);
        clock.runUntilIdle();
        // A quit that hangs returns an empty list, just like one that leaves nothing running; the
        // warning tells the two apart.
        if (!finished)
            qWarning("the quit did not end");
        return stillRunning;
    }
};

AppSet setOf(const QStringList& apps, AppSet::LaunchOrder order = AppSet::LaunchOrder::manual) {
    AppSet set = makeSet(QStringLiteral("Work Apps"), apps);
    set.launchOrder = order;
    return set;
}

} // namespace

// The quit sequence in virtual time: which applications are asked, in which
// order, how long each is waited for, and what is reported.
class TestQuitSequence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runningApplicationsAreAskedInReverseLaunchOrder_data() {
        QTest::addColumn<AppSet::LaunchOrder>("order");
        QTest::addColumn<QStringList>("expected");
        // The launch order is mail, org.zed, Safari; org.zed is not running in this row, so the
        // reverse is Safari and then mail.
        QTest::newRow("manual") << AppSet::LaunchOrder::manual
                                << QStringList{"com.apple.Safari", "com.apple.mail"};
        // Sorted for launching, Safari precedes mail because "S" comes before "m" in character
        // codes, and org.zed is last. Quitting goes through that list backwards.
        QTest::newRow("alphabetical")
            << AppSet::LaunchOrder::alphabetical
            << QStringList{"org.zed", "com.apple.mail", "com.apple.Safari"};
    }
    void runningApplicationsAreAskedInReverseLaunchOrder() {
        QFETCH(AppSet::LaunchOrder, order);
        QFETCH(QStringList, expected);
        QuitFixture f;
        // org.zed runs only in the alphabetical row; "not.running" never does.
        const AppSet set =
            setOf({"com.apple.mail", "not.running", "org.zed", "com.apple.Safari"}, order);
        TrovendaleViewModel& vm = f.makeWith({set});
        f.closer.run(QStringLiteral("com.apple.mail"));
        f.closer.run(QStringLiteral("com.apple.Safari"));
        if (order == AppSet::LaunchOrder::alphabetical)
            f.closer.run(QStringLiteral("org.zed"));

        QCOMPARE(f.quit(set), QStringList{});
        QCOMPARE(f.closer.askedIds(), expected);
        QVERIFY(!vm.error());
    }

    void eachApplicationIsWaitedForBeforeTheNextIsAsked() {
        QuitFixture f;
        const AppSet set = setOf({"first", "second", "third"});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.closer.run(QStringLiteral("first"));
        // The last argument sets how long an application lingers. In these tests n ends it after
        // (n + 1) × 250 ms: 0 gives 250 ms, 3 gives 1 s and 5 gives 1500 ms.
        f.closer.run(QStringLiteral("second"), Request::closeWindows, 3); // ends after 1 s
        f.closer.run(QStringLiteral("third"), Request::quitAction, 0);

        QCOMPARE(f.quit(set), QStringList{});
        QCOMPARE(f.closer.askedIds(), (QStringList{"third", "second", "first"}));
        const auto& asked = f.closer.asked();
        // Times are counted from the start of the clock: third is asked at once, second when third
        // has gone after 250 ms, first when second has gone a second later.
        QCOMPARE(asked[0].at, 0ns);
        QCOMPARE(asked[1].at, 250ms);
        QCOMPARE(asked[2].at, 250ms + 1s);
        QVERIFY(!vm.error());
    }

    void whatStillRunsAfterTenSecondsIsReportedByName() {
        QuitFixture f;
        const AppSet set =
            setOf({"org.example.Stubborn", "org.example.Plain", "unasked", "ended.meanwhile"});
        AppInfo stubborn;
        stubborn.bundleIdentifier = QStringLiteral("org.example.Stubborn");
        stubborn.name = QStringLiteral("Stubborn Editor");
        TrovendaleViewModel& vm = f.makeWith({set}, {stubborn});
        // With -1 the application never ends, so its wait runs to the limit.
        f.closer.run(QStringLiteral("org.example.Stubborn"), Request::terminate, -1);
        // Only its command line ties a process to it: nothing can be asked, nothing waited for.
        f.closer.run(QStringLiteral("unasked"), Request::none, -1);
        // Nothing to ask either, but gone by the time that is known: not reported.
        f.closer.run(QStringLiteral("ended.meanwhile"), Request::none, 0);
        f.closer.run(QStringLiteral("org.example.Plain"), Request::terminate, 5);

        const QStringList stillRunning = f.quit(set);

        // Reported in the order of asking, which is the set's order reversed, and by identifier;
        // names appear only in the error.
        QCOMPARE(stillRunning, (QStringList{"unasked", "org.example.Stubborn"}));
        QCOMPARE(f.closer.asked()[2].at, 0ns);     // after "unasked", at once
        QCOMPARE(f.closer.asked()[3].at, 1500ms);  // after "org.example.Plain"
        // The clock stops at 11.5 s: only Plain and Stubborn Editor cost time.
        QCOMPARE(f.clock.elapsed(), 1500ms + 10s); // the stubborn one had its ten seconds
        QVERIFY(vm.error());
        QCOMPARE(vm.error()->kind(), TrovendaleError::Kind::appsStillRunning);
        // "unasked" is not among the installed applications, so its identifier stands in for a
        // name.
        QCOMPARE(
            vm.error()->errorDescription(),
            QStringLiteral("Still running after being asked to quit: unasked, Stubborn Editor"));
    }

    void aSetIsQuitOnceAtATime() {
        QuitFixture f;
        const AppSet set = setOf({"a"});
        TrovendaleViewModel& vm = f.makeWith({set});
        f.closer.run(QStringLiteral("a"), Request::terminate, 2);
        QSignalSpy changes(&vm, &TrovendaleViewModel::quittingChanged);

        QStringList first;
        QStringList second;
        bool firstEnded = false;
        bool secondEnded = false;
        auto running = f.start(set, first, firstEnded);
        // Already true here because the start runs as far as the first wait before it returns.
        QVERIFY(vm.isQuitting(set.id));
        auto again = f.start(set, second, secondEnded);
        QVERIFY(secondEnded); // left to the run under way
        f.clock.runUntilIdle();

        QVERIFY(firstEnded);
        QVERIFY(!vm.isQuitting(set.id));
        // One change as the run begins and one as it ends; the second call adds none.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(f.closer.askedIds(), QStringList{"a"});
    }

    void aViewModelGoingAwayEndsTheQuit() {
        QuitFixture f;
        const AppSet set = setOf({"a", "b"});
        f.makeWith({set});
        f.closer.run(QStringLiteral("a"));
        f.closer.run(QStringLiteral("b"), Request::terminate, -1);
        QStringList stillRunning;
        bool finished = false;
        auto task = f.start(set, stillRunning, finished);
        // "b" was asked first and never ends, so after one second the quit is in the middle of its
        // ten-second wait.
        f.clock.advance(1s);
        f.viewModel.reset();
        // The pending wait resumes after the view model is gone. The run has to notice that and
        // finish instead of going on to "a".
        f.clock.runUntilIdle();

        QVERIFY(finished);
        QCOMPARE(f.closer.askedIds(), QStringList{"b"}); // "a" was never asked
    }
};

QTEST_GUILESS_MAIN(TestQuitSequence)
#include "tst_quitsequence.moc"
