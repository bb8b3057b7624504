/*
 * Checks how a sheet for placing one application's window fills its two choice boxes and what
 * placement it gives back. Each slot builds a sheet from a window description and a stored
 * placement, reads or changes the boxes, then compares the whole result of placement(). No sheet
 * is shown or accepted, so placement() has to follow the boxes as they stand.
 */
#include "ui/detail/PlaceDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The "Place" sheet: the desktop's workspaces, "Current" and "Any", the
// places, and "As it is now" only where the window is open.
class TestPlaceDialog : public QObject {
    Q_OBJECT

private:
    static AppPlacement stored(std::optional<int> workspace, AppPlacement::Place place) {
        AppPlacement placement;
        placement.bundleId = QStringLiteral("org.editor");
        placement.workspace = workspace;
        placement.place = place;
        return placement;
    }
    static QStringList itemsOf(const QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }

private Q_SLOTS:
    void offersTheDesktopsWorkspacesAndKeepsTheStoredChoice() {
        const PlaceDialog sheet({QStringLiteral("Editor"), {"1", "Mail", "3"}, std::nullopt, true},
                                stored(2, AppPlacement::Place::leftHalf));
        // Stored numbers count from 1, so 2 is the second name. A name equal to its own number
        // reads "Workspace 1", and another name is shown with its number beside it.
        QCOMPARE(
            itemsOf(sheet.workspaceChoice()),
            (QStringList{"Any", "Current", "Workspace 1", "Mail (workspace 2)", "Workspace 3"}));
        QCOMPARE(itemsOf(sheet.placeChoice()),
                 (QStringList{"None", "Maximised", "Left half", "Right half"}));
        QCOMPARE(sheet.workspaceChoice()->currentText(), QStringLiteral("Mail (workspace 2)"));
        QCOMPARE(sheet.placeChoice()->currentText(), QStringLiteral("Left half"));
        AppPlacement expected = stored(2, AppPlacement::Place::leftHalf);
        // The stored placement had no workspace name. The sheet adds the one belonging to
        // workspace 2, and the comparison fails without it.
        expected.workspaceName = QStringLiteral("Mail");
        QCOMPARE(sheet.placement(), expected);
        QVERIFY(sheet.placeButton()->isDefault());
    }

    void takesTheWindowAsItIsNow() {
        AppPlacement now = stored(3, AppPlacement::Place::rect);
        now.rect = QRect(10, 20, 300, 200);
        now.monitor = QStringLiteral("HDMI-1");
        PlaceDialog sheet({QStringLiteral("Editor"), {"1", "2", "3"}, now, true},
                          stored(std::nullopt, AppPlacement::Place::none));
        QCOMPARE(sheet.workspaceChoice()->currentText(), QStringLiteral("Any"));
        sheet.placeChoice()->setCurrentIndex(sheet.placeChoice()->findText("As it is now"));
        sheet.workspaceChoice()->setCurrentIndex(sheet.workspaceChoice()->findText("Current"));
        // The rectangle and monitor come from the window's present state, while the workspace box
        // still decides the workspace: 3 gives way to the current one.
        AppPlacement expected = now;
        expected.workspace = AppPlacement::currentWorkspace;
        QCOMPARE(sheet.placement(), expected);
    }

    void aWorkspaceTheDesktopLacksIsKeptAndAnyMeansNone() {
        PlaceDialog sheet({QStringLiteral("Editor"), {}, std::nullopt, false},
                          stored(7, AppPlacement::Place::none));
        // With no workspaces listed, the stored 7 still gets an entry, so opening the sheet does
        // not lose it.
        QCOMPARE(sheet.workspaceChoice()->currentText(), QStringLiteral("Workspace 7"));
        QCOMPARE(sheet.placement(), stored(7, AppPlacement::Place::none));
        // Index 0 is "Any", which comes back as an empty workspace and not as a number.
        sheet.workspaceChoice()->setCurrentIndex(0);
        QCOMPARE(sheet.placement(), stored(std::nullopt, AppPlacement::Place::none));
        // Where windows cannot be moved, the sheet says so.
        bool told = false;
        // Looks through all labels for a fragment, so the notice may move within the sheet.
        for (const QLabel* label : sheet.findChildren<QLabel*>())
            told = told || label->text().contains(QStringLiteral("does not let"));
        QVERIFY(told);
    }
};

QTEST_MAIN(TestPlaceDialog)
#include "tst_placedialog.moc"
