/*
 * Drives tasks that are started without being awaited and sleeps that a cancellation token can
 * end. One test hands failing() to startOnNextTurn() and expects the exception to surface as a
 * logged warning. The sleep tests run sleepOn() against the real clock and read how it ended
 * through an Ending that the test owns. The last test works on a bare token and shows when its
 * callbacks run, in which order, and how one is withdrawn.
 */
#include "platform/CancellationSource.h"
#include "platform/NextTurn.h"
#include "platform/SystemClock.h"

#include <QTest>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Sets the flag before throwing, so a test can tell that the body ran at all. The co_return is
// never reached, but it makes this a coroutine: without it the exception would leave the plain
// call instead of ending a task.
QCoro::Task<> failing(bool* ran, bool standard) {
    *ran = true;
    if (standard)
        throw std::runtime_error("the folder went away");
    throw 42;
    co_return;
}

enum class Ending { running, slept, cancelled };

// Turns the way the sleep ended into a value the test can read while the task is still in scope.
// The result goes through a pointer, so the Ending must outlive the coroutine.
QCoro::Task<> sleepOn(Clock* clock, std::chrono::nanoseconds duration, CancellationToken cancel,
                      Ending* ending) {
    try {
        co_await clock->sleep(duration, cancel);
        *ending = Ending::slept;
    } catch (const CancellationError&) {
        *ending = Ending::cancelled;
    }
}

} // namespace

// Tasks that nobody awaits, and pauses that end early when their work is given up.
class TestAsyncTasks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatANextTurnTaskThrowsIsLogged_data() {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("logged");
        QTest::newRow("a standard exception")
            << true << QStringLiteral("A task ended with an error: the folder went away");
        QTest::newRow("anything else")
            << false << QStringLiteral("A task ended with an unknown error");
    }

    void whatANextTurnTaskThrowsIsLogged() {
        QFETCH(bool, standard);
        QFETCH(QString, logged);
        QObject context;
        bool ran = false;
        startOnNextTurn(&context, [&ran, standard] { return failing(&ran, standard); });
        QVERIFY(!ran); // later, not now
        // Must be set up before the event loop turns, because the warning comes out while
        // QTRY_VERIFY spins it. Qt Test fails the test if the expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
        QTRY_VERIFY(ran);
    }

    void aCancelledSleepEndsAtOnce() {
        SystemClock clock;
        CancellationSource source;
        Ending ending = Ending::running;
        auto task = sleepOn(&clock, 1h, source.token(), &ending);
        QCOMPARE(ending, Ending::running);
        source.cancel();
        QCOMPARE(ending, Ending::cancelled); // woken inside cancel(), not at the next turn

        // Tripped already: no pause at all.
        Ending again = Ending::running;
        auto late = sleepOn(&clock, 1h, source.token(), &again);
        QCOMPARE(again, Ending::cancelled);
    }

    void aSleepWhoseTokenStaysQuietRunsItsTime() {
        SystemClock clock;
        CancellationSource source;
        Ending ending = Ending::running;
        auto task = sleepOn(&clock, 20ms, source.token(), &ending);
        QTRY_COMPARE(ending, Ending::slept);
        source.cancel(); // the sleeper has withdrawn: nothing to wake
        QCOMPARE(ending, Ending::slept);
    }

    void callbacksRunOnceInOrderUnlessWithdrawn() {
        QStringList calls;
        CancellationToken token;
        CancellationToken::Registration first, withdrawn, second;
        {
            CancellationSource source;
            token = source.token();
            first = token.onCancel([&calls] { calls.append("first"); });
            withdrawn = token.onCancel([&calls] { calls.append("withdrawn"); });
            second = token.onCancel([&calls] { calls.append("second"); });
            // Assigning an empty registration withdraws the callback while the source is still
            // untripped, so only "first" and "second" are left to run.
            withdrawn = {};
            QVERIFY(!token.isCancelled());
        } // the source trips when it goes
        QVERIFY(token.isCancelled());
        QCOMPARE(calls, (QStringList{"first", "second"}));
        QVERIFY_THROWS_EXCEPTION(CancellationError, token.throwIfCancelled());
        QVERIFY(!CancellationToken().isCancelled());
    }
};

QTEST_GUILESS_MAIN(TestAsyncTasks)
#include "tst_asynctasks.moc"
