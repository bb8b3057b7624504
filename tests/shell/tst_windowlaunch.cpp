// The window end to end over the real Linux layer, composed as the program
// composes it: a set configured in the launch-configuration sheet is saved in
// the real settings file, and the pane's Launch button starts the real
// application with the configured file.
#include "LaunchFixtureTree.h"
#include "model/AppStorage.h"
#include "platform/linux/settings/IniSettingsStore.h"
#include "shell/WindowEntry.h"
#include "state/SetMembersModel.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/config/AppLaunchConfigView.h"
#include "ui/detail/AppSetDetailView.h"
#include "ui/sets/DetailColumn.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// The accept button of a file dialog drawn by Qt itself.
QAbstractButton* acceptButton(QFileDialog* dialog) {
    const auto* box = dialog->findChild<QDialogButtonBox*>();
    for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button;
    }
    return nullptr;
}

QFileDialog* fileDialogOf(QWidget* sheet) {
    for (QFileDialog* dialog : sheet->findChildren<QFileDialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}
} // namespace

class TestWindowLaunch : public QObject {
    Q_OBJECT

public:
    explicit TestWindowLaunch(const QString& root) : m_tree(root) {}

private:
    LaunchFixtureTree m_tree;
    const QString m_viewer =
        QStringLiteral("window%1.viewer").arg(QCoreApplication::applicationPid());

private Q_SLOTS:
    void initTestCase() {
        QApplication::setStyle(QStringLiteral("Fusion"));
        m_tree.installProgram(QStringLiteral("recorder"));
        m_tree.writeEntry(m_viewer, "[Desktop Entry]\nType=Application\nName=Viewer\n"
                                    "Exec=@BIN@/recorder viewer %F\nMimeType=text/plain;\n");
    }

    void cleanup() { m_tree.endAll(); }

    void aFileConfiguredInTheSheetIsSavedAndLaunched() {
        // A name the shell would split, had it a shell to go through.
        const QString notes = m_tree.work(QStringLiteral("notes for Monday; $(true) 'x'.txt"));
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("agenda\n");
        file.close();

        WindowEntry::WindowProgram program;
        MainWindow& window = program.window();
        TrovendaleViewModel& viewModel = program.viewModel();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto installed = [&] {
            for (const AppInfo& app : viewModel.installedApps()) {
                if (app.bundleIdentifier == m_viewer)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(installed(), 10000); // the first scan of the folders
        viewModel.setSelectedApps({m_viewer});
        const std::optional<AppSet> created =
            viewModel.createAppSet(QStringLiteral("Morning"), viewModel.undoManager());
        QVERIFY(created);
        viewModel.setIsFirstLaunch(false);
        viewModel.setSelectedSet(created);
        AppSetDetailView* pane = window.detailColumn()->detailView();
        QVERIFY(pane);

        // Ctrl+, on the selected row opens the sheet; "Add File..." its file dialog.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QModelIndex row = pane->members()->index(pane->members()->rowOf(m_viewer), 0);
        pane->list()->setCurrentIndex(row);
        pane->list()->setFocus();
        QTest::keyClick(pane->list(), Qt::Key_Comma, Qt::ControlModifier);
        AppLaunchConfigView* sheet = pane->configSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->selectedType(), LaunchType::file);
        QMenu* kinds = sheet->addFileButton()->menu();
        QVERIFY(kinds);
        kinds->actions().first()->trigger(); // "File..."
        QFileDialog* chooser = nullptr;
        QTRY_VERIFY((chooser = fileDialogOf(sheet)));
        // The user goes to the file's folder and names the file.
        chooser->setDirectory(QFileInfo(notes).absolutePath());
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        QTest::keyClicks(name, QFileInfo(notes).fileName());
        QAbstractButton* open = acceptButton(chooser);
        QVERIFY(open);
        QTRY_VERIFY(open->isEnabled());
        open->click();
        QTRY_COMPARE(sheet->filePaths(), QStringList{notes});
        QVERIFY(sheet->saveButton()->isEnabled());
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!pane->configSheet());

        // The settings file holds the configuration, as another process reads it.
        IniSettingsStore stored(IniSettingsStore::defaultSettingsFile(),
                                IniSettingsStore::defaultCacheFile());
        QCOMPARE(stored.settingsFile(),
                 m_tree.root() + QStringLiteral("/config/vantorelle/vantorelle.conf"));
        AppStorage storage(stored);
        const QList<AppSet> sets = storage.load();
        QCOMPARE(sets.size(), 1);
        const AppLaunchConfig configured{m_viewer, LaunchAction::files({notes})};
        QCOMPARE(sets.first().launchConfigs, QList<AppLaunchConfig>{configured});

        // Launch starts the application once, with the file as its one argument.
        QToolButton* launch = pane->launchButton();
        QVERIFY(launch->isEnabled());
        QTest::mouseClick(launch, Qt::LeftButton);
        QTRY_COMPARE(launch->text(), QStringLiteral("Launching Viewer"));
        QTRY_COMPARE_WITH_TIMEOUT(m_tree.recordedProcesses().size(), 1, 10000);
        QCOMPARE(m_tree.recordedArguments(),
                 (QList<QStringList>{{QStringLiteral("viewer"), notes}}));
        QTRY_VERIFY_WITH_TIMEOUT(launch->isEnabled(), 15000);
        QCOMPARE(launch->text(), QStringLiteral("Launch Apps"));
        QCOMPARE(m_tree.recordedProcesses().size(), 1);
    }
};

int main(int argc, char* argv[]) {
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QString path = QFileInfo(root.path()).canonicalFilePath();
    LaunchFixtureTree::setWindowEnvironment(path);
    QApplication app(argc, argv);
    TestWindowLaunch test(path);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowlaunch.moc"
