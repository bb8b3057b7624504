// The window in the user's language, as the program loads it: LANG names
// German (LANGUAGE empty, no locale generated for it: Qt reads LANG itself),
// the build's translations and Qt's own are installed, and the window that
// the program composes speaks German while the command line's English stays.
#include "LaunchFixtureTree.h"
#include "shell/WindowEntry.h"
#include "state/TrovendaleError.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowLanguage.h"
#include "ui/sets/SetRowDelegate.h"
#include "workspace/WorkspaceError.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {
// Every text the window shows in its labels, buttons and menus.
QStringList textsOf(const QWidget& window) {
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts.append(label->text());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts.append(button->text());
    for (const QAction* action : window.findChildren<QAction*>())
        texts.append(action->text());
    return texts;
}
} // namespace

class TestWindowLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QLocale::system().name(), QStringLiteral("de_DE"));
        WindowLanguage::install({QStringLiteral(VANTORELLE_BUILD_TRANSLATIONS_DIR)});
    }

    void theWindowSpeaksGerman() {
        WindowEntry::WindowProgram program;
        MainWindow& window = program.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList texts = textsOf(window);
        QVERIFY2(texts.contains(QStringLiteral("Willkommen bei Vantorelle")),
                 qPrintable(texts.join(QStringLiteral(" | "))));
        QStringList menus;
        for (const QAction* menu : window.menuBar()->actions())
            menus.append(menu->text());
        QCOMPARE(menus, (QStringList{"&Datei", "&Bearbeiten", "&Set", "&Hilfe"}));
        // The plural forms of German, not the English ones beneath.
        QCOMPARE(SetRowDelegate::countText(1), QStringLiteral("1 App"));
        QCOMPARE(SetRowDelegate::countText(3), QStringLiteral("3 Apps"));
    }

    // The alert shows the error in German; the command line and the logs
    // read the same error in English.
    void anAlertIsGermanAndItsErrorStaysEnglish() {
        WindowEntry::WindowProgram program;
        MainWindow& window = program.window();
        TrovendaleViewModel& viewModel = program.viewModel();
        viewModel.setIsFirstLaunch(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const TrovendaleError error = TrovendaleError::launchFailed(
            QStringLiteral("org.example.Mail"),
            WorkspaceError::openFailed(QStringLiteral("no such file")).description());
        viewModel.setError(error);
        QMessageBox* alert = nullptr;
        QTRY_VERIFY((alert = window.findChild<QMessageBox*>()));
        QCOMPARE(alert->text(), QStringLiteral("Die Anwendung org.example.Mail konnte nicht "
                                               "gestartet werden: Öffnen fehlgeschlagen: no such "
                                               "file"));
        QCOMPARE(alert->windowTitle(), QStringLiteral("Fehler"));
        QCOMPARE(error.errorDescription(),
                 QStringLiteral("Failed to launch application org.example.Mail: Failed to open: "
                                "no such file"));
        alert->accept();
    }

    // Qt's own translations, for the buttons of its standard dialogs.
    void qtsStandardButtonsAreGerman() {
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(box.button(QDialogButtonBox::Close)->text(), QStringLiteral("Schließen"));
    }
};

int main(int argc, char* argv[]) {
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QString path = QFileInfo(root.path()).canonicalFilePath();
    LaunchFixtureTree::setWindowEnvironment(path);
    // A German desktop, as a login sets it.
    qputenv("LANG", "de_DE.UTF-8");
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        qunsetenv(name);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    TestWindowLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowlanguage.moc"
