/*
 * Runs the quit command against live processes and compares its exit code, its error text and
 * which processes are left. initTestCase writes an entry for each of two programs and creates the
 * sets Plain and Both, which the later tests name, so it has to succeed first. The tests that
 * launch take the application's pid from the fixture's record, because the program that launched
 * it has already exited by then.
 */
#include "CommandTest.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

// `vantorelle quit` end to end: the program itself, a fixture home, real test
// applications, one launched by the program and one started by hand.
class TestQuitCommand : public CommandTest {
    Q_OBJECT

public:
    using CommandTest::CommandTest;

private:
    QString m_plain;
    QString m_lookalike;
    QString m_lookalikeProgram;

private Q_SLOTS:
    void initTestCase() {
        m_tree.installProgram(QStringLiteral("recorder"));
        // The test's own pid in the ids keeps two runs at the same time apart: for pid 4711 they
        // are quit4711.plain and quit4711.lookalike.
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        m_plain = QStringLiteral("quit%1.plain").arg(suffix);
        m_lookalike = QStringLiteral("quit%1.lookalike").arg(suffix);
        m_lookalikeProgram = m_tree.bin(QStringLiteral("lookalike"));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), m_lookalikeProgram));
        m_tree.writeApp(m_plain, "@BIN@/recorder plain");
        m_tree.writeApp(m_lookalike, "@BIN@/lookalike 300");
        // The entries have to be written before the rescan, and the sets below name them by id.
        QCOMPARE(vantorelle({QStringLiteral("apps"), QStringLiteral("--rescan")}).exitCode, 0);
        QCOMPARE(vantorelle({"create", "Plain", m_plain}).exitCode, 0);
        QCOMPARE(vantorelle({"create", "Both", m_plain, m_lookalike}).exitCode, 0);
    }

    void theApplicationsItLaunchedClose() {
        QCOMPARE(vantorelle({QStringLiteral("launch"), QStringLiteral("Plain")}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), 1, 10000);
        const qint64 pid = m_tree.recordedProcesses().first();

        // Another process: GIO's record of the launch ties the application to its entry.
        const ProgramResult result = vantorelle({QStringLiteral("quit"), QStringLiteral("Plain")});

        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(result.err.isEmpty());
        // Checked without waiting: quit is expected to return only once the application is gone.
        QVERIFY(!ProcFs::isLive(pid));
        // Nothing runs: nothing to ask, nothing to report.
        QCOMPARE(vantorelle({QStringLiteral("quit"), QStringLiteral("Plain")}).exitCode, 0);
    }

    void whatOnlyItsCommandLineTiesIsNamedAndLeftRunning() {
        QCOMPARE(vantorelle({QStringLiteral("launch"), QStringLiteral("Plain")}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), 1, 10000);
        const qint64 plain = m_tree.recordedProcesses().first();
        QProcess byHand;
        // Same path and argument as the lookalike's entry, but started without GIO, so no launch
        // record exists for it.
        byHand.start(m_lookalikeProgram, {QStringLiteral("300")});
        QVERIFY(byHand.waitForStarted());

        const ProgramResult result = vantorelle({QStringLiteral("quit"), QStringLiteral("Both")});

        // One application left running is enough for exit code 1, even though the other one
        // closed.
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err.trimmed(),
                 QStringLiteral("Still running after being asked to quit: ") + m_lookalike);
        QVERIFY(!ProcFs::isLive(plain));
        QCOMPARE(byHand.state(), QProcess::Running);
        // Quit left it running, so the test ends it. If a check above fails and returns early, the
        // destructor of QProcess kills it instead.
        byHand.kill();
        byHand.waitForFinished();
    }

    void anUnknownSetIsAnError() {
        const ProgramResult result = vantorelle({QStringLiteral("quit"), QStringLiteral("None")});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err.trimmed(), QStringLiteral("App set not found"));
    }
};

int main(int argc, char* argv[]) {
    return runOverFixtureTree<TestQuitCommand>(argc, argv);
}

#include "tst_quitcommand.moc"
