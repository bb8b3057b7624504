#include "FakeClock.h"
#include "platform/LaunchLocks.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {
const QString app = QStringLiteral("org.example.Editor");

QCoro::Task<> holdInto(LaunchLocks& locks, std::optional<LaunchHold>& hold) {
    hold = co_await locks.hold(app, {});
}
} // namespace

// The launch lock of one application: waited for through the clock while
// another launch holds it, and never in the way of a launch when it cannot be had.
class TestLaunchLocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aHeldLockIsWaitedFor_data() {
        QTest::addColumn<int>("releasedAfterMs"); // -1: never
        QTest::newRow("given back after 200 ms") << 200;
        QTest::newRow("held for ever") << -1;
    }
    void aHeldLockIsWaitedFor() {
        QFETCH(int, releasedAfterMs);
        QTemporaryDir folder;
        FakeClock clock;
        LaunchLocks locks(folder.filePath(QStringLiteral("launch")), {}, clock);
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("launch"))));
        // Another process's hold, or another launch's in this one.
        auto other = std::make_unique<FileLock>(locks.pathOf(app), FileLock::Sharing::exclusive);
        QString error;
        QCOMPARE(other->tryLock(error), FileLock::Result::held);

        std::optional<LaunchHold> hold;
        auto task = holdInto(locks, hold);
        QVERIFY(!hold);
        if (releasedAfterMs >= 0) {
            clock.advance(std::chrono::milliseconds(releasedAfterMs));
            QVERIFY(!hold);
            other.reset();
        } else {
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(
                    QStringLiteral("Launching org.example.Editor without its launch lock: .* "
                                   "is locked by process %1")
                        .arg(QCoreApplication::applicationPid())));
        }
        clock.runUntilIdle();

        QVERIFY(hold);
        if (releasedAfterMs >= 0) {
            QVERIFY(*hold);
            QVERIFY(clock.elapsed() <
                    std::chrono::milliseconds(releasedAfterMs) + LaunchLocks::longestRetry);
            FileLock next(locks.pathOf(app), FileLock::Sharing::exclusive);
            QCOMPARE(next.tryLock(error), FileLock::Result::busy);
        } else {
            QVERIFY(!*hold);
            QVERIFY(clock.elapsed() >= LaunchLocks::longestWait);
        }
    }

    // No runtime folder, or something else where the lock file goes: no
    // hold at once, and the launch goes on without one.
    void withoutALockFileThereIsNoHold_data() {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("no runtime folder") << false;
        QTest::newRow("a folder in the lock file's place") << true;
    }
    void withoutALockFileThereIsNoHold() {
        QFETCH(bool, runtimeFolder);
        QTemporaryDir folder;
        FakeClock clock;
        LaunchLocks locks(runtimeFolder ? folder.filePath(QStringLiteral("launch")) : QString(),
                          QStringLiteral("no private runtime folder"), clock);
        if (runtimeFolder) {
            QVERIFY(QDir().mkpath(locks.pathOf(app)));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is a folder")));
        }
        std::optional<LaunchHold> hold;
        auto task = holdInto(locks, hold);
        QVERIFY(hold);
        QVERIFY(!*hold);
        QCOMPARE(clock.elapsed(), 0ns);
        if (runtimeFolder)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is a folder")));
        const std::optional<LaunchHold> tried = locks.tryHold(app);
        QVERIFY(tried);
        QVERIFY(!*tried);
    }

    // A launch begun beside other work tries once: a held lock leaves it to
    // wait later, as any launch does.
    void aTryNeverWaits() {
        QTemporaryDir folder;
        FakeClock clock;
        LaunchLocks locks(folder.filePath(QStringLiteral("launch")), {}, clock);
        std::optional<LaunchHold> first = locks.tryHold(app);
        QVERIFY(first && *first);

        QVERIFY(!locks.tryHold(app));
        first.reset();
        const std::optional<LaunchHold> second = locks.tryHold(app);
        QVERIFY(second && *second);
        QVERIFY(clock.requestedSleeps().isEmpty());
    }

    // Whatever an ID holds, it names one file of the folder.
    void eachIdIsOneFileOfTheFolder() {
        FakeClock clock;
        LaunchLocks locks(QStringLiteral("/run/user/1/launch"), {}, clock);
        QCOMPARE(locks.pathOf(QStringLiteral("../a/b c")),
                 QStringLiteral("/run/user/1/launch/..%2Fa%2Fb%20c.lock"));
        QCOMPARE(locks.pathOf(QStringLiteral("org.gnome.TextEditor")),
                 QStringLiteral("/run/user/1/launch/org.gnome.TextEditor.lock"));
    }
};

QTEST_GUILESS_MAIN(TestLaunchLocks)
#include "tst_launchlocks.moc"
