/*
 * Checks the script text and the reading of surveys without a running KWin. One fixed report,
 * built in survey(), goes through KWinSurvey::of as text, and the tests compare the values,
 * placements and moves that come out of it. Their expected numbers follow from that report, so a
 * change to it changes them too. The script test goes the other way and reads the values back out
 * of the finished text.
 */
#include "platform/linux/placing/kwin/KWinScript.h"
#include "platform/linux/placing/kwin/KWinSurvey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The scripts KWin is given, and what the survey's report becomes.
class TestKWinScript : public QObject {
    Q_OBJECT

private:
    // The survey a KWin with two screens side by side (a panel at the bottom
    // of the first) would report.
    static KWinSurvey survey() {
        // The second screen begins at x 1280, where the first one ends, and the first one's work
        // area is 40 pixels lower than the screen. The current desktop, 2, is neither window's
        // own, so a 2 in a result can only come from currentDesktop. Notes has no desktopFile, and
        // its desktop 0 stands for all desktops.
        const QJsonObject report{
            {"screens",
             QJsonArray{
                 QJsonObject{{"name", ""},
                             {"geometry",
                              QJsonObject{{"x", 0}, {"y", 0}, {"width", 1280}, {"height", 800}}},
                             {"workArea",
                              QJsonObject{{"x", 0}, {"y", 0}, {"width", 1280}, {"height", 760}}}},
                 QJsonObject{
                     {"name", ""},
                     {"geometry",
                      QJsonObject{{"x", 1280}, {"y", 0}, {"width", 1920}, {"height", 1080}}},
                     {"workArea",
                      QJsonObject{{"x", 1280}, {"y", 0}, {"width", 1920}, {"height", 1080}}}}}},
            {"desktops", 4},
            {"currentDesktop", 2},
            {"windows",
             QJsonArray{
                 QJsonObject{{"id", "{a}"},
                             {"pid", 42},
                             {"title", "Mail"},
                             {"desktopFile", "org.example.Mail"},
                             {"desktop", 3},
                             {"frame",
                              QJsonObject{{"x", 100}, {"y", 50}, {"width", 400}, {"height", 300}}}},
                 QJsonObject{
                     {"id", "{b}"},
                     {"pid", 43},
                     {"title", "Notes"},
                     {"desktop", 0},
                     {"frame",
                      QJsonObject{{"x", 0}, {"y", 0}, {"width", 1280}, {"height", 760}}}}}}};
        // KWinSurvey::of takes the report as text and gives an empty result for text it cannot
        // read, so the report above must stay one that it accepts.
        return *KWinSurvey::of(QString::fromUtf8(QJsonDocument(report).toJson()));
    }

private Q_SLOTS:
    // Whatever a value holds, it reaches the script as the same JSON value,
    // never as script text of its own.
    void valuesReachTheScriptAsJson() {
        // The quote and bracket would end a string and a call, U+2028 counts as a line end in
        // older JavaScript, and the last backslash would swallow a closing quote. The text is used
        // both as a value (the token) and as a key (in moves).
        const QString hostile =
            QStringLiteral("\"); workspace.clientList()[0].closeWindow(); (\"") + QChar(0x2028) +
            QStringLiteral("</script>\\");
        const QJsonObject values{{"moves", QJsonObject{{hostile, QJsonObject{{"desktop", 2}}}}}};
        const QString text = KWinScript::text(
            KWinScript::Kind::apply, hostile,
            {QStringLiteral(":1.7"), QStringLiteral("/p"), QStringLiteral("i.f")}, values);
        // JSON allows this character unescaped, so valid JSON alone would not be enough here.
        QVERIFY(!text.contains(QChar(0x2028)));
        // Cuts the literal out from after "const given = " to the end of the line. A line break
        // inside the values would cut it short, and the check for the semicolon would fail.
        const QString opening = QStringLiteral("const given = ");
        const qsizetype from = text.indexOf(opening) + opening.size();
        const qsizetype to = text.indexOf(QLatin1Char('\n'), from);
        QString literal = text.mid(from, to - from);
        QVERIFY(literal.endsWith(QLatin1Char(';')));
        literal.chop(1);
        const QJsonObject given = QJsonDocument::fromJson(literal.toUtf8()).object();
        QCOMPARE(given.value("token").toString(), hostile);
        QCOMPARE(given.value("moves").toObject(), values.value("moves").toObject());
        QCOMPARE(given.value("reply").toObject().value("service").toString(),
                 QStringLiteral(":1.7"));
        // The literal is all of that line: the script's own text follows it.
        QVERIFY(text.mid(to).contains(QLatin1String("report(\"applied\"")));
    }

    void theSurveyIsRead() {
        const KWinSurvey read = survey();
        QCOMPARE(read.screens.size(), 2);
        QCOMPARE(read.screens[0].workArea, QRect(0, 0, 1280, 760));
        QCOMPARE(read.desktops, 4);
        QCOMPARE(read.currentDesktop, 2);
        QCOMPARE(read.windows.size(), 2);
        QCOMPARE(read.windows[0].pid, 42);
        QCOMPARE(read.windows[0].desktopFile, QStringLiteral("org.example.Mail"));
        // Unreadable text gives no survey at all, which differs from a survey without windows.
        QVERIFY(!KWinSurvey::of(QStringLiteral("not json")));
    }

    void aWindowsPlacementIsRead() {
        const KWinSurvey read = survey();
        const AppPlacement mail = read.placementOf(read.windows[0]);
        QCOMPARE(mail.workspace, 3);
        QCOMPARE(mail.place, AppPlacement::Place::rect);
        QCOMPARE(mail.rect, QRect(100, 50, 400, 300));
        // Its screen's whole work area is a maximised window's; on all desktops: none.
        const AppPlacement notes = read.placementOf(read.windows[1]);
        QCOMPARE(notes.place, AppPlacement::Place::maximised);
        QCOMPARE(notes.workspace, std::nullopt);
    }

    void movesAreWorkedOutHere() {
        const KWinSurvey read = survey();
        AppPlacement placement;
        // The current workspace is resolved from the survey: Mail is on desktop 3, yet the move
        // names 2. The right half comes from the work area, 1280 by 760, so it starts at 640 and
        // is 640 wide and 760 high, not 800.
        placement.workspace = AppPlacement::currentWorkspace;
        placement.place = AppPlacement::Place::rightHalf;
        QCOMPARE(
            read.move(read.windows[0], placement),
            (QJsonObject{
                {"desktop", 2},
                {"frame", QJsonObject{{"x", 640}, {"y", 0}, {"width", 640}, {"height", 760}}}}));
        placement.workspace = 4;
        placement.place = AppPlacement::Place::maximised;
        // A maximised window gets a flag and no frame.
        QCOMPARE(read.move(read.windows[1], placement),
                 (QJsonObject{{"desktop", 4}, {"maximise", true}}));
        // The reset also drops the workspace, so the move below has no desktop in it.
        placement = {};
        placement.place = AppPlacement::Place::rect;
        placement.rect = QRect(900, 500, 600, 400); // clamped to the work area
        // The size is kept and the position gives way: 900 + 600 would end 220 past 1280, so x
        // becomes 680, and 500 + 400 would end 140 past 760, so y becomes 360.
        QCOMPARE(
            read.move(read.windows[0], placement),
            (QJsonObject{
                {"frame", QJsonObject{{"x", 680}, {"y", 360}, {"width", 600}, {"height", 400}}}}));
        // A placement that asks for nothing gives an empty move.
        QCOMPARE(read.move(read.windows[0], AppPlacement{}), QJsonObject{});
    }
};

QTEST_GUILESS_MAIN(TestKWinScript)
#include "tst_kwinscript.moc"
