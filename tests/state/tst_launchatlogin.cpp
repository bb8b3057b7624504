/*
 * Checks that a launch-at-login manager follows the registration status of a login item, with a
 * fake item standing in for the system's. The tests put a status on the fake, build the manager on
 * it and on a recorder of written lines, then compare the published state with what is expected.
 * The toggle test also sets a second status between construction and the change, and counts
 * registration calls, change signals and lines. Statuses travel as plain integers in the tables,
 * so a row can hold a number the manager does not know.
 */
#include "FakeLoginItem.h"
#include "RecordedLines.h"
#include "state/LaunchAtLoginManager.h"

#include <QSignalSpy>
#include <QTest>

using Status = LoginItem::Status;

class TestLaunchAtLogin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsFromTheStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("not registered") << 0 << false;
        QTest::newRow("enabled") << 1 << true;
        QTest::newRow("requires approval") << 2 << false;
        QTest::newRow("not found") << 3 << false;
        // An unknown number reads as not enabled, and reading it at the start writes no line; the
        // toggle row with 42 below does expect one.
        QTest::newRow("unknown") << 9 << false;
    }
    void startsFromTheStatus() {
        QFETCH(int, status);
        QFETCH(bool, enabled);
        FakeLoginItem item;
        item.setStatusValue(status);
        RecordedLines lines;
        const LaunchAtLoginManager manager(item, lines);
        QCOMPARE(manager.isEnabled(), enabled);
        QVERIFY(lines.lines.isEmpty());
    }

    // The status at the moment of the toggle decides, whatever the manager
    // published before: a registration changed elsewhere is respected.
    void theStateAskedForIsReachedFromTheStatusOfTheMoment_data() {
        QTest::addColumn<int>("statusAtStart");
        QTest::addColumn<int>("statusAtChange");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("registrations");
        QTest::addColumn<int>("unregistrations");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("not registered, on")
            << 0 << 0 << true << QString() << 1 << 0 << true << QStringList();
        QTest::newRow("enabled, off")
            << 1 << 1 << false << QString() << 0 << 1 << false << QStringList();
        QTest::newRow("requires approval registers again")
            << 2 << 2 << true << QString() << 1 << 0 << true << QStringList();
        QTest::newRow("not found, on")
            << 3 << 3 << true << QString() << 1 << 0 << true << QStringList();
        // Changed outside while the box showed the old state: nothing is written.
        QTest::newRow("enabled elsewhere since, on")
            << 0 << 1 << true << QString() << 0 << 0 << true << QStringList();
        QTest::newRow("removed elsewhere since, off")
            << 1 << 0 << false << QString() << 0 << 0 << false << QStringList();
        // The manager started from 1 and so published true. Asked to turn off at 42, it calls
        // neither register nor unregister and keeps that true.
        QTest::newRow("unknown status changes nothing")
            << 1 << 42 << false << QString() << 0 << 0 << true
            << QStringList{"Unknown launch at login status: 42"};
        // The failed attempt still counts as one registration: the counters hold calls made, not
        // calls that succeeded.
        QTest::newRow("registration fails")
            << 0 << 0 << true << "disk full" << 1 << 0 << false
            << QStringList{"Failed to toggle launch at login: disk full"};
        QTest::newRow("unregistration fails")
            << 1 << 1 << false << "not permitted" << 0 << 1 << true
            << QStringList{"Failed to toggle launch at login: not permitted"};
    }
    void theStateAskedForIsReachedFromTheStatusOfTheMoment() {
        QFETCH(int, statusAtStart);
        QFETCH(int, statusAtChange);
        QFETCH(bool, asked);
        QFETCH(QString, failure);
        QFETCH(bool, enabled);
        QFETCH(int, registrations);
        QFETCH(int, unregistrations);
        QFETCH(QStringList, lines);
        FakeLoginItem item;
        item.setStatusValue(statusAtStart);
        RecordedLines written;
        LaunchAtLoginManager manager(item, written);
        const bool before = manager.isEnabled();
        const QSignalSpy changes(&manager, &LaunchAtLoginManager::isEnabledChanged);
        item.setStatusValue(statusAtChange);
        // An empty failure text means the change is left to succeed.
        if (!failure.isEmpty())
            item.failNextChange(failure);

        manager.setLaunchAtLogin(asked);

        QCOMPARE(item.registrations(), registrations);
        QCOMPARE(item.unregistrations(), unregistrations);
        QCOMPARE(manager.isEnabled(), enabled);
        // The signal follows the published value, not the calls. "enabled elsewhere since" goes
        // from false to true without a registration and needs one signal; "registration fails"
        // makes a call, stays false and needs none.
        QCOMPARE(changes.count(), enabled == before ? 0 : 1);
        QCOMPARE(written.lines, lines);
    }

    void refreshReadsTheStatusAgain() {
        FakeLoginItem item;
        RecordedLines lines;
        LaunchAtLoginManager manager(item, lines);
        const QSignalSpy changes(&manager, &LaunchAtLoginManager::isEnabledChanged);
        item.setStatus(Status::Enabled);
        manager.refresh();
        // The second refresh finds the same status and must stay silent, which keeps the count
        // below at 1.
        manager.refresh();
        QVERIFY(manager.isEnabled());
        QCOMPARE(changes.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLaunchAtLogin)
#include "tst_launchatlogin.moc"
