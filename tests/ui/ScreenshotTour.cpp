// Walks the real window through its faces and sheets and writes a PNG of the
// screen for each: `vantorelle_screenshots OUTPUT_DIR [--dark|--plasma] [--tag TAG]`,
// run by scripts/screenshots.sh under Xvfb with a window manager, in the
// language LANG names (Qt's -reverse mirrors it). TAG goes into the file names.
#include "DarkPalette.h"
#include "platform/UndoManager.h"
#include "shell/WindowEntry.h"
#include "state/AppCatalogModel.h"
#include "state/SetMembersModel.h"
#include "state/TrovendaleError.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PreferencesDialog.h"
#include "ui/app/WindowActions.h"
#include "ui/app/WindowLanguage.h"
#include "ui/app/WindowStateFile.h"
#include "ui/config/AppLaunchConfigView.h"
#include "ui/controls/NameInputField.h"
#include "ui/controls/SearchField.h"
#include "ui/detail/AppSetDetailView.h"
#include "ui/detail/PlaceDialog.h"
#include "ui/picker/AppGrid.h"
#include "ui/picker/AppGridView.h"
#include "ui/picker/CaptureNote.h"
#include "ui/sets/DetailColumn.h"
#include "workspace/WindowPlacer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {
// The tour runs outside the application's event loop, so a closed sheet's
// deferred deletion would never come: each pause carries it out, as the
// event loop would on returning.
void settle(int milliseconds = 500) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void shoot(const QString& dir, const QString& name) {
    settle();
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!screen.save(path))
        QTextStream(stderr) << "could not write " << path << '\n';
}

void pick(TrovendaleViewModel& viewModel, const QStringList& apps) {
    viewModel.setSelectedApps(apps);
}

// A window of the application, started as a GIO-based launcher starts it
// (its entry and its own process ID in its environment) with the test
// window's program, so that capture and placing know it by its firm signs.
QProcess* openWindowOf(const QString& bundleId, const QString& title) {
    auto* process = new QProcess;
    const QString entry = QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                              .filePath("applications/" + bundleId + ".desktop");
    process->start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("export GIO_LAUNCHED_DESKTOP_FILE=\"$1\" "
                                   "GIO_LAUNCHED_DESKTOP_FILE_PID=$$; exec \"$2\" --class "
                                   "\"$3,$3\" --title \"$4\""),
                    QStringLiteral("sh"), entry, QStringLiteral(TESTWINDOW_PATH), bundleId, title});
    return process;
}

// The new-set sheet filled from windows on the second and third workspaces
// (the first one, which the shots show, keeps the program's window alone),
// with a window that no installed entry claims.
void shootCapturedSet(MainWindow& window, TrovendaleViewModel& viewModel, const QString& out,
                      const QString& suffix) {
    WindowPlacer* placer = viewModel.services().placer;
    if (!placer) {
        QTextStream(stderr) << "no window placer: no captured set\n";
        return;
    }
    struct Shown {
        const char* bundleId;
        const char* title;
        int workspace;
        AppPlacement::Place place;
    };
    const Shown shown[] = {
        {"org.example.WebBrowser", "News", 2, AppPlacement::Place::maximised},
        {"org.example.Game", "Untitled game", 2, AppPlacement::Place::rightHalf},
        {"org.example.TextEditor", "notes.txt", 3, AppPlacement::Place::leftHalf},
        {"org.example.Terminal", "~/Documents", 3, AppPlacement::Place::rightHalf}};
    QList<QProcess*> processes;
    for (const Shown& one : shown) {
        processes.append(
            openWindowOf(QString::fromLatin1(one.bundleId), QString::fromUtf8(one.title)));
        AppPlacement placement;
        placement.workspace = one.workspace;
        placement.place = one.place;
        placer->place(QString::fromLatin1(one.bundleId), placement);
    }
    for (int wait = 0; wait < 40; ++wait) {
        settle(250);
        const std::optional<AppPlacement> last =
            QCoro::waitFor(placer->currentPlacement(QStringLiteral("org.example.Terminal")));
        if (last && last->workspace == 3 && last->place == AppPlacement::Place::rightHalf)
            break;
    }
    settle();
    window.activateWindow();
    window.actions().newSetFromWindows->trigger();
    settle(1000);
    if (NewSetDialog* sheet = window.newSetSheet()) {
        sheet->captureNote()->allWorkspaces()->setChecked(true);
        settle(1000);
        sheet->nameField()->setText(QStringLiteral("Desk"));
        shoot(out, QStringLiteral("new-set-captured") + suffix);
        sheet->cancelButton()->click();
    }
    for (QProcess* process : std::as_const(processes)) {
        process->kill();
        process->waitForFinished(5000);
    }
    qDeleteAll(processes);
    settle();
    window.activateWindow();
}

void clickTile(AppGridView* view, const QString& bundleId) {
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (index.data(AppCatalogModel::BundleIdRole).toString() == bundleId)
            Q_EMIT view->toggled(index);
    }
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantorelle"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        QTextStream(stderr)
            << "usage: vantorelle_screenshots OUTPUT_DIR [--dark|--plasma] [--tag TAG]\n";
        return 2;
    }
    const QString out = args.at(1);
    const bool dark = args.contains(QStringLiteral("--dark"));
    // --plasma: the platform's palette, which Plasma's colour scheme gives.
    const bool plasma = args.contains(QStringLiteral("--plasma"));
    QString suffix = plasma ? QStringLiteral("-plasma-dark")
                     : dark ? QStringLiteral("-dark")
                            : QStringLiteral("-light");
    const qsizetype tag = args.indexOf(QStringLiteral("--tag"));
    if (tag > 0 && tag + 1 < args.size())
        suffix += QLatin1Char('-') + args.at(tag + 1);
    WindowLanguage::install({QStringLiteral(VANTORELLE_BUILD_TRANSLATIONS_DIR)});
    QDir().mkpath(out);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (dark)
        QApplication::setPalette(darkPalette());

    WindowEntry::WindowProgram program;
    MainWindow& window = program.window();
    TrovendaleViewModel& viewModel = program.viewModel();
    UndoManager* undoManager = viewModel.undoManager();
    window.resize(1000, 680);
    window.show();
    settle(1500); // the first scan of the catalogue
    shoot(out, QStringLiteral("welcome") + suffix);

    pick(viewModel, {"org.example.TextEditor", "org.example.Terminal", "org.example.Files",
                     "org.example.WebBrowser", "org.example.Mail", "org.example.Notes"});
    viewModel.createAppSet(QStringLiteral("Work Apps"), undoManager);
    pick(viewModel, {"org.example.Music", "org.example.Camera", "org.example.Screenshot"});
    viewModel.createAppSet(QStringLiteral("Creative"), undoManager);
    pick(viewModel, {"org.example.Calculator"});
    viewModel.createAppSet(QStringLiteral("Quick Sums"), undoManager);
    viewModel.setIsFirstLaunch(false);
    viewModel.setSelectedSet(viewModel.appSets().first());
    shoot(out, QStringLiteral("main") + suffix);

    // The pane with configured applications and one that is not installed.
    const QUuid work = viewModel.appSets().first().id;
    viewModel.saveLaunchConfig(
        {QStringLiteral("org.example.TextEditor"),
         LaunchAction::files({QDir::home().filePath(QStringLiteral("Documents/notes.txt"))})},
        work);
    viewModel.saveLaunchConfig({QStringLiteral("org.example.WebBrowser"),
                                LaunchAction::urls({QStringLiteral("https://news.example.org"),
                                                    QStringLiteral("https://mail.example.org"),
                                                    QStringLiteral("https://example.com")})},
                               work);
    viewModel.addApplications(work, {QStringLiteral("org.example.Uninstalled")});
    {
        SetArrangement arrangement;
        AppPlacement browser;
        browser.bundleId = QStringLiteral("org.example.WebBrowser");
        browser.workspace = 2;
        browser.place = AppPlacement::Place::maximised;
        AppPlacement terminal;
        terminal.bundleId = QStringLiteral("org.example.Terminal");
        terminal.workspace = 3;
        terminal.place = AppPlacement::Place::leftHalf;
        arrangement.placements = {browser, terminal};
        viewModel.saveArrangement(work, arrangement);
    }
    viewModel.setSelectedSet(viewModel.appSet(work));
    shoot(out, QStringLiteral("detail") + suffix);

    if (AppSetDetailView* pane = window.detailColumn()->detailView()) {
        const int row = pane->members()->rowOf(QStringLiteral("org.example.Terminal"));
        pane->place(pane->members()->index(row, 0));
        settle();
        if (PlaceDialog* sheet = pane->placeSheet()) {
            shoot(out, QStringLiteral("place") + suffix);
            sheet->reject();
        }
        settle();
        window.activateWindow();
        settle();
    }

    // The configuration sheet: files, links with an invalid one typed, and an
    // application that takes neither. The listed file exists, so the
    // configuration is valid.
    QDir::home().mkpath(QStringLiteral("Documents"));
    QFile notes(QDir::home().filePath(QStringLiteral("Documents/notes.txt")));
    notes.open(QIODevice::WriteOnly);
    notes.write("Monday\n");
    notes.close();
    const auto configure = [&](const QString& bundleId, const QString& name,
                               const std::function<void(AppLaunchConfigView*)>& prepare) {
        AppSetDetailView* pane = window.detailColumn()->detailView();
        if (!pane)
            return;
        const int row = pane->members()->rowOf(bundleId);
        if (row < 0)
            return;
        pane->list()->setCurrentIndex(pane->members()->index(row, 0));
        pane->configureAction()->trigger();
        settle();
        if (AppLaunchConfigView* sheet = pane->configSheet()) {
            if (prepare)
                prepare(sheet);
            sheet->raise();
            sheet->activateWindow();
            shoot(out, name + suffix);
            sheet->reject();
        } else {
            QTextStream(stderr) << "no configuration sheet for " << bundleId << '\n';
        }
        // The window manager gives the focus back to the main window.
        settle();
        window.activateWindow();
        settle();
    };
    configure(QStringLiteral("org.example.TextEditor"), QStringLiteral("config-files"), {});
    configure(QStringLiteral("org.example.Mail"), QStringLiteral("config-links"),
              [](AppLaunchConfigView* sheet) {
                  sheet->linkField()->setFocus();
                  sheet->linkField()->setText(QStringLiteral("my site.com"));
              });
    configure(QStringLiteral("org.example.Notes"), QStringLiteral("config-unavailable"), {});

    window.actions().newSet->trigger();
    settle();
    if (NewSetDialog* sheet = window.newSetSheet()) {
        sheet->nameField()->setText(QStringLiteral("Writing"));
        sheet->searchField()->setText(QStringLiteral("e"));
        clickTile(sheet->grid()->availableView(), QStringLiteral("org.example.TextEditor"));
        clickTile(sheet->grid()->availableView(), QStringLiteral("org.example.Dictionary"));
        sheet->searchField()->lineEdit()->setFocus();
        shoot(out, QStringLiteral("new-set") + suffix);
        sheet->cancelButton()->click();
    }
    settle();
    shootCapturedSet(window, viewModel, out, suffix);
    settle();
    window.actions().addApplications->trigger();
    settle();
    if (AppPickerDialog* picker = window.pickerSheet()) {
        clickTile(picker->grid()->availableView(), QStringLiteral("org.example.Calculator"));
        shoot(out, QStringLiteral("add-applications") + suffix);
        picker->cancelButton()->click();
    }
    settle();
    window.actions().renameSet->trigger();
    shoot(out, QStringLiteral("rename") + suffix);
    if (window.renameDialog())
        window.renameDialog()->reject();
    settle();
    window.actions().deleteSet->trigger();
    shoot(out, QStringLiteral("delete") + suffix);
    if (window.deleteConfirmation())
        window.deleteConfirmation()->reject();
    settle();
    viewModel.setError(TrovendaleError::duplicateName(QStringLiteral("Work Apps")));
    shoot(out, QStringLiteral("error") + suffix);
    if (window.errorAlert())
        window.errorAlert()->accept();
    settle();
    window.actions().preferences->trigger();
    if (auto* preferences = window.findChild<PreferencesDialog*>()) {
        shoot(out, QStringLiteral("preferences") + suffix);
        preferences->close();
    }
    settle();
    // The tray item's menu, drawn as Qt draws it for a tray that leaves the
    // drawing to the program; with no tray here, it is opened by hand.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
        const bool trayMenu =
            std::any_of(actions.begin(), actions.end(), [](const QAction* action) {
                // In the language the menu is drawn in.
                return action->text() ==
                       QCoreApplication::translate("MenuBarManager", "Open Vantorelle");
            });
        if (!trayMenu)
            continue;
        menu->popup(window.geometry().topRight() + QPoint(-280, 20));
        shoot(out, QStringLiteral("tray-menu") + suffix);
        menu->hide();
        break; // the list is stale once events have run
    }
    settle();
    viewModel.setIsLoading(true);
    shoot(out, QStringLiteral("loading") + suffix);
    viewModel.setIsLoading(false);
    settle();

    // A real launch: the calculator runs for a few seconds, long enough to be
    // seen starting; the pane shows the spinner and its name meanwhile.
    for (const AppSet& set : viewModel.appSets()) {
        if (set.name == QStringLiteral("Quick Sums"))
            viewModel.setSelectedSet(set);
    }
    settle();
    if (AppSetDetailView* pane = window.detailColumn()->detailView()) {
        pane->launchButton()->click();
        shoot(out, QStringLiteral("launching") + suffix);
        for (int wait = 0; wait < 40 && viewModel.launchingAppName(); ++wait)
            settle(250);
    }
    return 0;
}
