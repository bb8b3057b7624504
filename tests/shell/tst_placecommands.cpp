#include "ProgramRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// `vantorelle place` over a settings folder of its own, read back as stored.
class TestPlaceCommands : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;

    ProgramResult run(const QStringList& args) {
        return runProgram(QStringLiteral(VANTORELLE_BINARY), args, homeEnvironment(m_home->path()),
                          m_home->path());
    }
    QJsonObject storedSet() {
        const ProgramResult listed = run({"list", "--json"});
        return QJsonDocument::fromJson(listed.out.toUtf8()).array().first().toObject();
    }

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QDir(m_home->path()).mkpath("data/applications");
        QCOMPARE(run({"create", "Desk", "org.editor", "org.browser"}).exitCode, 0);
    }

    void placementsAreStoredAsAsked_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QJsonObject>("placement");
        QTest::newRow("workspace") << QStringList{"--workspace", "2"}
                                   << QJsonObject{{"bundleId", "org.editor"}, {"workspace", 2}};
        QTest::newRow("maximised on the current one")
            << QStringList{"--workspace", "current", "--maximised"}
            << QJsonObject{
                   {"bundleId", "org.editor"}, {"workspace", "current"}, {"place", "maximised"}};
        QTest::newRow("a rect on a monitor")
            << QStringList{"--workspace", "3", "--rect", "-20,40,800,600@HDMI-1"}
            << QJsonObject{{"bundleId", "org.editor"},
                           {"workspace", 3},
                           {"place", "rect"},
                           {"rect", QJsonArray{-20, 40, 800, 600}},
                           {"monitor", "HDMI-1"}};
        QTest::newRow("a half, any workspace")
            << QStringList{"--left-half"}
            << QJsonObject{{"bundleId", "org.editor"}, {"place", "leftHalf"}};
    }
    void placementsAreStoredAsAsked() {
        QFETCH(QStringList, options);
        QFETCH(QJsonObject, placement);
        const ProgramResult placed = run(QStringList{"place", "Desk", "org.editor"} + options);
        QCOMPARE(placed.err, QString());
        QCOMPARE(placed.exitCode, 0);
        const QJsonObject arrangement = storedSet().value("arrangement").toObject();
        QCOMPARE(arrangement.value("placements").toArray(), QJsonArray{placement});
        // Placing again replaces it.
        QCOMPARE(run({"place", "Desk", "org.editor", "--workspace", "4"}).exitCode, 0);
        QCOMPARE(storedSet().value("arrangement").toObject().value("placements").toArray(),
                 (QJsonArray{QJsonObject{{"bundleId", "org.editor"}, {"workspace", 4}}}));
    }

    void clearingLeavesTheSetAsItWas() {
        const QString before = run({"list", "--json"}).out;
        QCOMPARE(run({"place", "Desk", "org.browser", "--workspace", "2"}).exitCode, 0);
        QVERIFY(run({"list", "--json"}).out != before);
        QCOMPARE(run({"place", "Desk", "org.browser", "--clear"}).exitCode, 0);
        QCOMPARE(run({"list", "--json"}).out, before);
    }

    void badRequestsAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing asked") << QStringList{"Desk", "org.editor"} << 2 << "";
        QTest::newRow("workspace 0") << QStringList{"Desk", "org.editor", "--workspace", "0"} << 2
                                     << "vantorelle: workspaces are numbered from 1, not \"0\"";
        QTest::newRow("two places")
            << QStringList{"Desk", "org.editor", "--maximised", "--left-half"} << 2
            << "vantorelle: give one place: --maximised, --left-half, --right-half or --rect";
        QTest::newRow("a bad rect")
            << QStringList{"Desk", "org.editor", "--rect", "1,2,3"} << 2
            << "vantorelle: --rect takes X,Y,WIDTH,HEIGHT[@MONITOR], not \"1,2,3\"";
        QTest::newRow("an empty rect")
            << QStringList{"Desk", "org.editor", "--rect", "1,2,0,3"} << 2
            << "vantorelle: --rect needs a width and a height above 0";
        QTest::newRow("not a member") << QStringList{"Desk", "org.other", "--workspace", "2"} << 1
                                      << "vantorelle: org.other is not in Desk";
        QTest::newRow("no such set") << QStringList{"Elsewhere", "org.editor", "--workspace", "2"}
                                     << 1 << "App set not found";
    }
    void badRequestsAreRefused() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString before = run({"list", "--json"}).out;
        const ProgramResult result = run(QStringList{"place"} + args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
        QCOMPARE(run({"list", "--json"}).out, before);
    }
};

QTEST_GUILESS_MAIN(TestPlaceCommands)
#include "tst_placecommands.moc"
