/*
 * Drives the folder chooser through which a sandboxed program gains access to a folder, using the
 * real Qt dialog over a desktop, a clock and an access table held in memory. The tests build a
 * PanelWorld, start an open through its WorkspaceHelper as a coroutine and run the fake clock
 * until it is idle. What remains is either a finished outcome or a visible dialog that the test
 * answers as a user would. After the answer the clock is run once more before the outcome is read.
 */
#include "FakeClock.h"
#include "FakeDesktop.h"
#include "WorkspaceTestRun.h"
#include "ui/config/FolderAccessDialog.h"
#include "workspace/WorkspaceHelper.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {
// The helper over a desktop in memory, asking the real panel for folders;
// the refused file and its folder exist, for the chooser to show them.
struct PanelWorld {
    // The order of these members matters: C++ initialises them as declared, the desktop takes the
    // clock, the panel takes the access table, and the helper takes all of them. Moving the helper
    // up would hand it objects not yet constructed.
    QTemporaryDir dir;
    FakeClock clock;
    FakeDesktop desktop{clock};
    FakeFolderAccess access;
    RecordedLines lines;
    FolderAccessDialog panel{access};
    WorkspaceHelper helper{{desktop, desktop, access, clock, lines, &panel}};
    const QString id = QStringLiteral("org.example.Viewer");
    QString docs;
    QString file;

    PanelWorld() {
        docs = QDir(dir.path()).filePath(QStringLiteral("Docs"));
        QDir().mkpath(docs);
        file = QDir(docs).filePath(QStringLiteral("a.txt"));
        // The temporary QFile closes in its destructor, which leaves an empty file behind for the
        // chooser.
        QFile(file).open(QIODevice::WriteOnly);
        desktop.install(id);
        // The refusal comes from this entry in the fake table; the file's real permissions stay as
        // they were created.
        access.unreadable.insert(file);
    }
    // The task works on this world's helper, so the world has to outlive it; the tests declare the
    // world before the task.
    QCoro::Task<> openFile() {
        return helper.open({QUrl::fromLocalFile(file)}, FakeDesktop::locationOf(id));
    }
};

// The answer has two layers: an empty outer optional means the panel has not answered yet, an
// empty inner one means it answered without a folder. The panel and the answer are held by
// reference across the suspension and must outlive the task, while the request is the coroutine's
// own copy.
QCoro::Task<> ask(FolderAccessPanel& panel, FolderAccessRequest request,
                  std::optional<std::optional<QUrl>>& answer) {
    answer = co_await panel.chooseFolder(std::move(request));
}

// A closed dialog can stay among the top-level widgets until it is deleted, so only a visible one
// counts. Returns null when none is shown.
QFileDialog* shownFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}
} // namespace

class TestFolderAccessDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void outsideASandboxNothingIsShown() {
        PanelWorld world;
        // Asked directly, the panel declines at once.
        std::optional<std::optional<QUrl>> answer;
        FolderAccessRequest request;
        request.directory = QUrl::fromLocalFile(world.dir.path());
        // QCoro tasks run at once up to their first suspension. A value right after this call,
        // with no clock or event loop run, therefore shows that the panel did not wait.
        auto asking = ask(world.panel, request, answer);
        QVERIFY(answer.has_value());
        QVERIFY(!answer->has_value());

        // Through the helper the refusal ends the hand-over, with no panel.
        Outcome outcome;
        auto running = recordOutcome(world.openFile(), outcome);
        world.clock.runUntilIdle();
        QVERIFY(outcome.finished);
        QVERIFY(!shownFileDialog());
        QVERIFY(outcome.error);
        // The error names the folder that access was wanted for, not the file that was refused.
        QCOMPARE(outcome.error->url(), QUrl::fromLocalFile(world.docs));
    }

    void insideASandboxTheUserChoosesTheFolder_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("granted") << true;
        QTest::newRow("cancelled") << false;
    }
    void insideASandboxTheUserChoosesTheFolder() {
        QFETCH(bool, confirm);
        PanelWorld world;
        world.access.sandboxed = true;
        // The window the user works in: the panel stays over it.
        QWidget sheet;
        sheet.show();
        sheet.activateWindow();
        // The window has to be active before the open starts, since the panel is expected to take
        // it as its transient parent further down.
        QVERIFY(QTest::qWaitForWindowActive(&sheet));

        Outcome outcome;
        auto running = recordOutcome(world.openFile(), outcome);
        world.clock.runUntilIdle();
        QFileDialog* dialog = shownFileDialog();
        QVERIFY(dialog);
        QCOMPARE(world.panel.dialog(), dialog);
        // Opened, not run in a loop of its own: the operation waits for the answer.
        QVERIFY(!outcome.finished);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->windowHandle()->transientParent(), sheet.windowHandle());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Grant access to files"));
        QCOMPARE(dialog->labelText(QFileDialog::Accept), QStringLiteral("Grant Access"));
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
        QVERIFY(dialog->testOption(QFileDialog::ReadOnly)); // no new folders
        // It starts beside the refused folder, which is one of its entries.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(world.dir.path()).canonicalPath());

        if (confirm) {
            // The user names the folder and presses the panel's accept button.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The field is found by the object name Qt uses in its own widget dialog; a native
            // platform dialog would have no such child.
            QVERIFY(name);
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("Docs"));
            QAbstractButton* grant = nullptr;
            const auto* box = dialog->findChild<QDialogButtonBox*>();
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    grant = button;
            }
            QVERIFY(grant);
            QCOMPARE(grant->text(), QStringLiteral("Grant Access"));
            // The dialog's file model reads the folder in the background, so the typed name may
            // become valid only a moment later.
            QTRY_VERIFY(grant->isEnabled());
            grant->click();
        } else {
            dialog->reject();
        }
        world.clock.runUntilIdle();
        QVERIFY(outcome.finished);
        QTRY_VERIFY(!world.panel.dialog()); // gone with its request
        if (confirm) {
            QVERIFY(!outcome.error);
            // Access is started for the folder the user granted, while the launch still receives
            // the file that was first asked for.
            QCOMPARE(world.access.started, QList<QUrl>{QUrl::fromLocalFile(world.docs)});
            QCOMPARE(world.desktop.launches().last().items,
                     QList<QUrl>{QUrl::fromLocalFile(world.file)});
        } else {
            QVERIFY(outcome.error);
            QCOMPARE(outcome.error->url(), QUrl::fromLocalFile(world.docs));
            QVERIFY(world.desktop.launches().isEmpty());
        }
    }
};

QTEST_MAIN(TestFolderAccessDialog)
#include "tst_folderaccessdialog.moc"
