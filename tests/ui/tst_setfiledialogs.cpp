/*
 * Drives import and export of application sets through a real main window, its file dialogs and
 * its message boxes. Import tests write encoded sets to a temporary folder, pass the paths to the
 * window and answer the question that appears. They then compare the view model, and in places the
 * storage and the undo state, with what was there before. The export test goes the other way, from
 * a sidebar menu to a file that is decoded again. Dialogs open and close through the event loop,
 * so the tests wait for a state before they check it.
 */
#include "FakeDesktop.h"
#include "SetNames.h"
#include "WindowTest.h"
#include "model/AppSetTransfer.h"
#include "ui/app/SetFileDialogs.h"
#include "ui/app/WindowActions.h"
#include "ui/sets/SetSidebar.h"
#include "workspace/WorkspaceHelper.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {
// As the user types a name into the dialog and presses its Open or Save button.
void chooseInDialog(QFileDialog* dialog, const QString& path) {
    // This is the object name Qt gives the name field of its own widget dialog. A native dialog
    // has no such child, and the check then ends this helper only, not the calling test.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
    // possible, and as the method is virtual, QFileDialog's own version still runs, with its
    // handling of the typed name.
    static_cast<QDialog*>(dialog)->accept();
}

// The label has to match exactly. The result is null when no button has it.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}
} // namespace

// Importing and exporting sets in the window, with its real dialogs.
class TestSetFileDialogs : public WindowTest {
    Q_OBJECT

private:
    // Belongs to the test object, so the folder is shared by all slots and removed with the
    // object. Reusing a name overwrites the earlier file.
    QTemporaryDir m_files;

    // Returns the full path, or an empty string if the file cannot be opened. The content is
    // flushed when the file object is destroyed on return, before anyone reads it.
    QString writeFile(const QString& name, const QByteArray& content) {
        QFile file(m_files.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return file.fileName();
    }

    // The question asked for `paths`, once it shows; none when the alert shows instead.
    QMessageBox* offer(const QStringList& paths) {
        f->window->setFiles().offerImport(paths);
        // Waiting for either outcome lets a failed import end the wait at once instead of running
        // into the timeout.
        QVERIFY_RESULT(QTest::qWaitFor(
            [this] { return f->window->setFiles().importQuestion() || f->window->errorAlert(); }));
        QMessageBox* question = f->window->setFiles().importQuestion();
        // Callers click the buttons with the mouse, so the question must be on screen first.
        if (question)
            QVERIFY_RESULT(QTest::qWaitForWindowExposed(question));
        return question;
    }

    // A set with more than default values: manual order, a launch action with a file, and one
    // application, org.gone.Away, that the import test leaves uninstalled.
    static AppSet workApps() {
        AppSet set = makeSet("Work Apps", {"org.example.Mail", "org.example.Files",
                                           "org.example.Terminal", "org.gone.Away"});
        set.launchOrder = AppSet::LaunchOrder::manual;
        set.launchConfigs = {{"org.example.Files", LaunchAction::files({"/home/me/plan.txt"})}};
        return set;
    }

private Q_SLOTS:
    void importAsksFirstAndIsUndoable() {
        // What is installed is looked up in the application folders, as a launch does.
        FakeDesktop desktop{f->clock};
        FakeFolderAccess access;
        RecordedLines lines;
        // Declared after the fakes it is built from, so it is destroyed before them.
        WorkspaceHelper helper{{desktop, desktop, access, f->clock, lines, nullptr}};
        // Only the default applications are installed, which leaves org.gone.Away to be named in
        // the question below.
        for (const AppInfo& app : WindowFixture::defaultApps())
            desktop.install(app.bundleIdentifier);
        f->workspace = &helper;
        f->store({}, false); // a first start: the welcome page
        MainWindow& window = f->open({});
        QVERIFY(window.showsWelcome());
        const AppSet original = workApps();
        QMessageBox* question =
            offer({writeFile("Work Apps.vantorelle-set", AppSetTransfer::encode(original))});
        QVERIFY(question);
        // The count covers the whole set, including the application that is not installed.
        QCOMPARE(question->text(), QStringLiteral("Import “Work Apps” with 4 applications?"));
        QCOMPARE(question->informativeText(), QStringLiteral("Not installed here: org.gone.Away"));
        QVERIFY(f->viewModel->appSets().isEmpty()); // nothing before the answer

        QTest::mouseClick(buttonNamed(question, "Import"), Qt::LeftButton);
        QTRY_VERIFY(!window.setFiles().importQuestion());
        const QList<AppSet> sets = f->viewModel->appSets();
        QCOMPARE(sets.size(), 1);
        // An imported set gets a new id, so it cannot be compared with the original as a whole;
        // the launch configurations are compared by themselves.
        QVERIFY(sets.first().id != original.id);
        QCOMPARE(sets.first().launchConfigs, original.launchConfigs);
        QCOMPARE(f->viewModel->selectedSet(), sets.first());
        QCOMPARE(f->storage.load(), sets);
        QVERIFY(!window.showsWelcome());

        QCOMPARE(window.actions().undo->text(), QStringLiteral("Undo Import Set"));
        // One undo step takes the set out of both the view model and the storage.
        window.actions().undo->trigger();
        QTRY_VERIFY(f->viewModel->appSets().isEmpty());
        QVERIFY(f->storage.load().isEmpty());
    }

    void aBackupAsksOnceForAll() {
        f->store({makeSet("Work Apps")});
        f->open();
        const QString backup = writeFile("backup.vantorelle-set",
                                         AppSetTransfer::encode(QList<AppSet>{
                                             workApps(), makeSet("Home", {"org.example.Mail"})}));
        // The name has no suffix, and the file is still accepted when its path is offered
        // directly.
        const QString single = writeFile("single", AppSetTransfer::encode(makeSet("Play")));
        QMessageBox* question = offer({backup, single});
        QVERIFY(question);
        // Two sets from the backup and one from the single file make 3, asked about in one
        // question.
        QCOMPARE(question->text(), QStringLiteral("Import 3 sets with 6 applications?"));
        QTest::mouseClick(buttonNamed(question, "Import"), Qt::LeftButton);
        // "Work Apps" is already taken, so the imported one becomes "Work Apps 2". New sets follow
        // the existing one in the order of the files and of the sets inside them.
        QTRY_COMPARE(names(f->viewModel->appSets()),
                     QStringList({"Work Apps", "Work Apps 2", "Home", "Play"}));
    }

    void cancelAddsNothing() {
        f->store({makeSet("Home")});
        f->open();
        QMessageBox* question =
            offer({writeFile("a.vantorelle-set", AppSetTransfer::encode(workApps()))});
        QVERIFY(question);
        QTest::mouseClick(question->button(QMessageBox::Cancel), Qt::LeftButton);
        QTRY_VERIFY(!f->window->setFiles().importQuestion());
        QCOMPARE(names(f->storage.load()), QStringList{"Home"});
        // A cancelled import must not leave an undo step that would do nothing.
        QVERIFY(!f->undoManager.canUndo());
    }

    void aFileThatDoesNotDecodeIsTheAlert() {
        f->store({makeSet("Home")});
        MainWindow& window = f->open();
        const QString good = writeFile("good.vantorelle-set", AppSetTransfer::encode(workApps()));
        // Valid JSON without an id, so the decoder, not the parser, rejects it and the alert can
        // name the missing key.
        const QString bad = writeFile("bad.vantorelle-set", "{\"name\":\"Work\"}");
        // One bad file stops the whole import: no question is asked, and the good file's set is
        // not added either.
        QVERIFY(!offer({good, bad}));
        QVERIFY(window.errorAlert());
        QCOMPARE(window.errorAlert()->text(),
                 "Could not import: " + bad + ": key \"id\" not found at the top level");
        QCOMPARE(names(f->viewModel->appSets()), QStringList{"Home"});
    }

    void importFromTheFileMenu() {
        MainWindow& window = f->open();
        const QString path = writeFile("w.vantorelle-set", AppSetTransfer::encode(workApps()));
        QVERIFY(window.actions().fileMenu->actions().contains(window.actions().importSet));
        window.actions().importSet->trigger();
        // Read straight after trigger(), which works because opening the dialog does not block.
        QFileDialog* dialog = window.setFiles().fileDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->isModal()); // open(), not exec()
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        chooseInDialog(dialog, path);
        QTRY_VERIFY(window.setFiles().importQuestion());
        QCOMPARE(window.setFiles().importQuestion()->text(),
                 QStringLiteral("Import “Work Apps” with 4 applications?"));
    }

    void exportFromTheSidebar() {
        AppSet set = workApps();
        f->store({makeSet("Home"), set});
        MainWindow& window = f->open();
        QMenu* menu = window.sidebar()->contextMenuFor(set);
        QAction* exportAction = nullptr;
        // The action is found by its visible text, so renaming the menu entry breaks this test.
        for (QAction* action : menu->actions()) {
            if (action->text() == QLatin1String("Export..."))
                exportAction = action;
        }
        QVERIFY(exportAction);
        exportAction->trigger();
        QFileDialog* dialog = window.setFiles().fileDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("vantorelle-set"));
        // The suggested file is the set's name plus the suffix, in the home folder. The test types
        // another path, so nothing is written there.
        QCOMPARE(dialog->selectedFiles().first(),
                 QDir::home().filePath("Work Apps.vantorelle-set"));
        chooseInDialog(dialog, m_files.filePath("Mine")); // the suffix is added
        // The typed name was "Mine", so finding this file also proves that the suffix was added.
        QTRY_VERIFY(QFile::exists(m_files.filePath("Mine.vantorelle-set")));
        QFile written(m_files.filePath("Mine.vantorelle-set"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Export keeps the set as it is, so here the whole set can be compared, unlike after an
        // import.
        QCOMPARE(AppSetTransfer::decode(written.readAll()), set);
        QVERIFY(!window.errorAlert());
    }
};

QTEST_MAIN(TestSetFileDialogs)
#include "tst_setfiledialogs.moc"
