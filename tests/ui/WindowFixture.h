#pragma once

#include "EnglishPlurals.h"
#include "FakeClock.h"
#include "FakeCloser.h"
#include "MemorySettingsStore.h"
#include "model/AppStorage.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "state/AppCatalogModel.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowStateFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// QVERIFY inside a function returning a value.
#define QVERIFY_RESULT(statement)                                                                  \
    do {                                                                                           \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))     \
            qFatal("window did not become active");                                                \
    } while (false)

// The real window over fake services: settings in memory, virtual time, a
// catalogue given as it stands, the window's size in a temporary state file.
struct WindowFixture {
    MemorySettingsStore settings;
    AppStorage storage{settings};
    FakeClock clock;
    NotificationCenter notifications;
    UndoManager undoManager;
    FakeCloser closer{clock};
    QTemporaryDir stateDir;
    std::unique_ptr<WindowStateFile> stateFile;
    std::unique_ptr<TrovendaleViewModel> viewModel;
    std::unique_ptr<MainWindow> window;
    WorkspaceHelper* workspace = nullptr; // none: nothing can be looked up or launched
    WindowPlacer* placer = nullptr;       // none: no window is listed or placed

    // Theme icons resolve from the system's themes; the style is the same everywhere.
    static void setUpApplication() {
        QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        QApplication::setStyle(QStringLiteral("Fusion"));
        QVERIFY(EnglishPlurals::install());
    }

    void store(const QList<AppSet>& sets, bool hasLaunched = true) {
        storage.save(sets);
        settings.setValue(QStringLiteral("hasLaunched"), hasLaunched);
    }

    MainWindow& open(const QList<AppInfo>& apps = defaultApps()) {
        ViewModelServices services{storage, settings, clock, notifications};
        services.undoManager = &undoManager;
        services.closer = &closer;
        services.refreshCatalogAtStartUp = false;
        services.workspace = workspace;
        services.placer = placer;
        viewModel = std::make_unique<TrovendaleViewModel>(services);
        viewModel->setInstalledApps(apps);
        stateFile = std::make_unique<WindowStateFile>(stateDir.filePath("state.conf"));
        window = std::make_unique<MainWindow>(*viewModel, undoManager, *stateFile);
        window->show();
        window->activateWindow();
        QVERIFY_RESULT(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // After a sheet closes: the window manager would make the window active again.
    void reactivate() {
        window->activateWindow();
        QVERIFY_RESULT(QTest::qWaitForWindowActive(window.get()));
    }

    // The window's new-set sheet, once it shows; none when it did not open.
    NewSetDialog* shownNewSetSheet() {
        NewSetDialog* sheet = window->newSetSheet();
        if (sheet)
            QVERIFY_RESULT(QTest::qWaitForWindowExposed(sheet));
        return sheet;
    }

    void select(const AppSet& set) {
        viewModel->setSelectedSet(set);
        turn();
    }

    static AppInfo app(const QString& name, const QString& bundleId) {
        return {QUuid::createUuid(), name, bundleId, AppIcon{}, std::nullopt, std::nullopt};
    }
    static QList<AppInfo> defaultApps() {
        return {app("Calculator", "org.example.Calculator"), app("Files", "org.example.Files"),
                app("Mail", "org.example.Mail"), app("Terminal", "org.example.Terminal"),
                app("Text Editor", "org.example.TextEditor")};
    }

    // Lets next-turn tasks run.
    static void turn() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The tile of the application in a grid of the picker sheets; invalid when it is not there.
    static QModelIndex tileOf(const QAbstractItemView* view, const QString& bundleId) {
        const QModelIndexList found =
            view->model()->match(view->model()->index(0, 0), AppCatalogModel::BundleIdRole,
                                 bundleId, 1, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.first();
    }
    static void clickIndex(QAbstractItemView* view, const QModelIndex& index) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    static void doubleClickIndex(QAbstractItemView* view, const QModelIndex& index) {
        const QPoint centre = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    }
};

inline AppSet makeSet(const QString& name,
                      const QStringList& apps = {QStringLiteral("org.example.Files")}) {
    return AppSet::create(name, apps, FakeClock::defaultStart());
}
