#include "ProgramRun.h"
#include "SwaySession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Placing through sway's IPC, for real: `vantorelle launch` of a set whose
// applications carry placements, in a headless sway; every window has the
// same app_id, so only the processes tell them apart, and the window of a
// process nobody launched for the set stays where it is.
class TestSwayPlacing : public QObject {
    Q_OBJECT

private:
    SwaySession m_session;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_stranger;

    static QString appId(const char* name) {
        return QStringLiteral("org.example.sway%1.%2")
            .arg(QCoreApplication::applicationPid())
            .arg(QLatin1String(name));
    }
    ProgramResult run(const QStringList& args) {
        return runProgram(QStringLiteral(VANTORELLE_BINARY), args, m_environment, m_home.path());
    }
    std::optional<SwaySession::Window> windowTitled(const QString& title) const {
        for (const SwaySession::Window& window : m_session.windows()) {
            if (window.title == title)
                return window;
        }
        return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase() {
        if (const QString problem = m_session.start(); !problem.isEmpty())
            QSKIP(qPrintable("No sway to test in: " + problem));
        m_environment = m_session.environment();
        const QProcessEnvironment home = homeEnvironment(m_home.path());
        for (const QString& name : home.keys()) {
            if (name == QLatin1String("HOME") || name.startsWith(QLatin1String("XDG_")))
                m_environment.insert(name, home.value(name));
        }
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                             m_session.environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("data/applications")));
        const QString program = m_home.filePath(QStringLiteral("placed"));
        QVERIFY(QFile::copy(QStringLiteral(WAYLANDWINDOW_PATH), program));
        for (const char* name : {"Mail", "Notes"}) {
            QFile entry(
                m_home.filePath(QStringLiteral("data/applications/%1.desktop").arg(appId(name))));
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=" + QByteArray(name) + "\nExec=" +
                        QFile::encodeName(program) + " org.example.placed " + name + "\n");
        }
        // The same program and app_id, started by no launcher of the set.
        m_stranger.setProcessEnvironment(m_environment);
        m_stranger.start(program,
                         {QStringLiteral("org.example.placed"), QStringLiteral("Stranger")});
        QVERIFY(m_stranger.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(windowTitled(QStringLiteral("Stranger")), 10000);
    }
    void cleanupTestCase() {
        m_stranger.kill();
        m_stranger.waitForFinished(5000);
    }

    void launchedApplicationsGoToTheirWorkspaces() {
        const SwaySession::Window strangerBefore = *windowTitled(QStringLiteral("Stranger"));
        QCOMPARE(strangerBefore.workspace, QStringLiteral("1"));
        QCOMPARE(run({"create", "Desk", appId("Mail"), appId("Notes")}).exitCode, 0);
        QCOMPARE(run({"place", "Desk", appId("Mail"), "--workspace", "2"}).exitCode, 0);
        QCOMPARE(
            run({"place", "Desk", appId("Notes"), "--workspace", "3", "--rect", "100,50,400,300"})
                .exitCode,
            0);
        // It waits for the placing to end (the windows are watched for 10 s).
        const ProgramResult launched = run({"launch", "Desk"});
        QCOMPARE(launched.err, QString());
        QCOMPARE(launched.exitCode, 0);

        const std::optional<SwaySession::Window> mail = windowTitled(QStringLiteral("Mail"));
        QVERIFY(mail);
        QCOMPARE(mail->workspace, QStringLiteral("2"));
        QVERIFY(!mail->floating);
        const std::optional<SwaySession::Window> notes = windowTitled(QStringLiteral("Notes"));
        QVERIFY(notes);
        QCOMPARE(notes->workspace, QStringLiteral("3"));
        QVERIFY(notes->floating);
        // A size is the client's to take: sway shows it once the client has
        // answered its configure, which a loaded machine may take a while to do.
        const auto rectOf = [this](const char* title) {
            return windowTitled(QLatin1String(title)).value_or(SwaySession::Window{}).rect;
        };
        QTRY_COMPARE_WITH_TIMEOUT(rectOf("Notes"), QRect(100, 50, 400, 300), 20000);
        const SwaySession::Window stranger = *windowTitled(QStringLiteral("Stranger"));
        QCOMPARE(stranger.workspace, strangerBefore.workspace);
        QVERIFY(!stranger.floating);
        QTRY_COMPARE_WITH_TIMEOUT(rectOf("Stranger"), strangerBefore.rect, 20000);
    }

    // The windows placed above make a set of their own, each with its
    // workspace and place (a tiled window is "maximised" there); the
    // stranger's window no installed entry claims.
    void openWindowsAreCaptured() {
        const ProgramResult captured = run({"capture", "Captured", "--all-workspaces"});
        QCOMPARE(captured.exitCode, 0);
        QCOMPARE(captured.out, appId("Mail") + '\n' + appId("Notes") + '\n');
        QVERIFY2(captured.err.contains(QLatin1String("\"Stranger\"")), qPrintable(captured.err));
        QJsonObject set;
        for (const QJsonValue value :
             QJsonDocument::fromJson(run({"list", "--json"}).out.toUtf8()).array()) {
            if (value.toObject().value("name") == QLatin1String("Captured"))
                set = value.toObject();
        }
        const QJsonArray placements =
            set.value("arrangement").toObject().value("placements").toArray();
        QCOMPARE(placements.size(), 2);
        QCOMPARE(
            placements[0].toObject(),
            (QJsonObject{{"bundleId", appId("Mail")}, {"workspace", 2}, {"place", "maximised"}}));
        QCOMPARE(placements[1].toObject(), (QJsonObject{{"bundleId", appId("Notes")},
                                                        {"workspace", 3},
                                                        {"place", "rect"},
                                                        {"rect", QJsonArray{100, 50, 400, 300}},
                                                        {"monitor", "HEADLESS-1"}}));
        // The current workspace shows only the stranger's window.
        QCOMPARE(run({"capture", "Here"}).exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestSwayPlacing)
#include "tst_swayplacing.moc"
