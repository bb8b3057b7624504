/*
 * Checks the short text that describes where an application's windows go, first from the function
 * that writes it and then as part of a row in the model of a set's members. The second half saves
 * an arrangement through the view model and expects the existing rows to show it.
 */
#include "ViewModelFixture.h"
#include "state/PlacementSummary.h"
#include "state/SetMembersModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {
// The rectangle is filled in for every placement, so the rows with another place also show that it
// is ignored there.
AppPlacement placed(std::optional<int> workspace, AppPlacement::Place place, QString name = {}) {
    AppPlacement placement;
    placement.bundleId = QStringLiteral("org.editor");
    placement.workspace = workspace;
    placement.workspaceName = std::move(name);
    placement.place = place;
    placement.rect = QRect(10, 20, 800, 600);
    return placement;
}
} // namespace

class TestPlacementSummary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A text has up to two parts, the workspace and the place, joined by a dot. A missing part
    // takes the dot with it, and with both missing the text is empty.
    void texts_data() {
        QTest::addColumn<AppPlacement>("placement");
        QTest::addColumn<QString>("text");
        QTest::newRow("workspace and half") << placed(2, AppPlacement::Place::leftHalf)
                                            << QStringLiteral("Workspace 2 · left half");
        // The name takes the place of the number, so 3 does not appear.
        QTest::newRow("named workspace")
            << placed(3, AppPlacement::Place::none, "Mail") << QStringLiteral("Workspace “Mail”");
        QTest::newRow("current, maximised")
            << placed(AppPlacement::currentWorkspace, AppPlacement::Place::maximised)
            << QStringLiteral("Current workspace · maximised");
        // Size first and then position: the rectangle at 10, 20 measuring 800 by 600.
        QTest::newRow("any workspace, a rect") << placed(std::nullopt, AppPlacement::Place::rect)
                                               << QStringLiteral("800×600 at 10, 20");
        QTest::newRow("nothing") << placed(std::nullopt, AppPlacement::Place::none) << QString();
    }
    void texts() {
        QFETCH(AppPlacement, placement);
        QFETCH(QString, text);
        QCOMPARE(PlacementSummary::text(placement), text);
    }

    // The pane's row shows it after what the application is handed, and
    // follows a change of the placement.
    void thePanesRowShowsIt() {
        ViewModelFixture f;
        AppSet set = makeSet("Desk", {"org.editor", "org.browser"});
        // Only the browser is handed something at launch, so only its row has text ahead of the
        // placement.
        set.launchConfigs = {{"org.browser", LaunchAction::urls({"https://example.org"})}};
        f.store({set});
        TrovendaleViewModel& vm = f.make();
        const auto app = [](const QString& name, const QString& id) {
            AppInfo info;
            info.id = QUuid::createUuid();
            info.name = name;
            info.bundleIdentifier = id;
            return info;
        };
        vm.setInstalledApps({app("Browser", "org.browser"), app("Editor", "org.editor")});
        SetMembersModel members(vm, set.id);
        QAbstractItemModelTester tester(&members);
        const auto summaryOf = [&members](int row) {
            return members.index(row, 0).data(SetMembersModel::SummaryTextRole).toString();
        };
        QCOMPARE(summaryOf(1), QString());
        AppPlacement browser = placed(2, AppPlacement::Place::maximised);
        // placed() fills in org.editor, so the identifier is replaced for the browser.
        browser.bundleId = "org.browser";
        SetArrangement arrangement;
        // Listed with the editor first while the browser is row 0: a placement finds its row by
        // bundle identifier, not by position.
        arrangement.placements = {placed(3, AppPlacement::Place::rightHalf), browser};
        vm.saveArrangement(set.id, arrangement);
        QCOMPARE(members.index(0, 0).data().toString(), QStringLiteral("Browser"));
        QVERIFY(summaryOf(0).endsWith(QStringLiteral(" · Workspace 2 · maximised")));
        // The wording of the first part is left open; being longer than the ending proves that
        // there is one.
        QVERIFY(summaryOf(0).size() > QStringLiteral(" · Workspace 2 · maximised").size());
        // The editor is handed nothing, so its text must not start with a separator.
        QCOMPARE(summaryOf(1), QStringLiteral("Workspace 3 · right half"));
    }
};

QTEST_GUILESS_MAIN(TestPlacementSummary)
#include "tst_placementsummary.moc"
