/*
 * Sets up a detail pane for one application set, with the real storage, view model, catalogue and
 * launch rules working over fakes for the desktop, clock, closer and settings. A test fills in
 * what it needs, calls open() with a set, acts on the returned view, and reads the outcome from
 * current(), the file viewer or the fakes. The view model, catalogue and view exist only after
 * open(), which builds them in that order because each refers to the ones before it.
 */
#pragma once

#include "FakeClock.h"
#include "FakeCloser.h"
#include "FakeDesktop.h"
#include "MemorySettingsStore.h"
#include "model/AppStorage.h"
#include "platform/DefaultApplications.h"
#include "platform/FileViewer.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "state/AppCatalogModel.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/AppIconCache.h"
#include "ui/detail/AppSetDetailView.h"
#include "workspace/LaunchConfigRules.h"
#include "workspace/WorkspaceHelper.h"

#include <QSet>
#include <memory>

// A file viewer that records what it was asked to show; without a file
// manager (`fails`) it says so.
class RecordingFileViewer final : public FileViewer {
public:
    QStringList revealed;
    bool fails = false;
    void revealItem(const QString& path, Failed failed = {}) override {
        revealed.append(path);
        // The callback is optional and empty by default, so it is tested before the call.
        if (fails && failed)
            failed();
    }
};

class NoDefaults final : public DefaultApplications {
public:
    std::optional<QString> defaultApplicationFor(const QString&) override { return std::nullopt; }
};

// One set's pane over a real view model whose workspace is a desktop in
// memory, in virtual time.
struct DetailFixture {
    // Members are declared in order of dependence: storage needs settings, the helper needs the
    // desktop and clock, the rules need the helper. Destruction runs in reverse, so the view goes
    // before the catalogue and view model it refers to.
    MemorySettingsStore settings;
    AppStorage storage{settings};
    FakeClock clock;
    NotificationCenter notifications;
    UndoManager undoManager;
    FakeDesktop desktop{clock};
    FakeCloser closer{clock};
    FakeFolderAccess access;
    RecordedLines lines;
    WorkspaceHelper helper{{desktop, desktop, access, clock, lines, nullptr}};
    NoDefaults defaults;
    LaunchConfigRules rules{helper, defaults, access, lines};
    RecordingFileViewer fileViewer;
    AppIconCache icons;
    QSet<QString> accepting; // applications that take a launch configuration
    std::unique_ptr<TrovendaleViewModel> viewModel;
    std::unique_ptr<AppCatalogModel> catalog;
    std::unique_ptr<AppSetDetailView> view;

    AppSetDetailView& open(const AppSet& set, const QList<AppInfo>& apps = defaultApps()) {
        // Stored before the view model is built over this storage, since the set is looked up
        // there by its ID below and must be found.
        storage.save({set});
        settings.setValue(QStringLiteral("hasLaunched"), true);
        ViewModelServices services{storage, settings, clock, notifications};
        services.undoManager = &undoManager;
        services.workspace = &helper;
        services.closer = &closer;
        services.refreshCatalogAtStartUp = false;
        viewModel = std::make_unique<TrovendaleViewModel>(services);
        viewModel->setInstalledApps(apps);
        // The desktop in memory has its own list of installed applications, which has to agree
        // with the one given to the view model.
        for (const AppInfo& app : apps)
            desktop.install(app.bundleIdentifier);
        catalog = std::make_unique<AppCatalogModel>(*viewModel);
        DetailContext context{
            &undoManager,
            *catalog,
            icons,
            &fileViewer,
            [this](const AppInfo& app) { return accepting.contains(app.bundleIdentifier); },
            &rules};
        view = std::make_unique<AppSetDetailView>(*viewModel->appSet(set.id), *viewModel, context);
        view->resize(600, 400);
        view->show();
        return *view;
    }

    // A copy of the set as the view model has it now, while the argument gives only the ID; the
    // set must still exist.
    AppSet current(const AppSet& set) const { return *viewModel->appSet(set.id); }

    // The ID is new on each call, so two results for the same application differ in it and are
    // matched by bundle identifier. The file is only a name: "org.example.Files" gives
    // /apps/org.example.Files.desktop, and nothing is created there.
    static AppInfo app(const QString& name, const QString& bundleId) {
        return {QUuid::createUuid(),
                name,
                bundleId,
                AppIcon{},
                QUrl::fromLocalFile(QStringLiteral("/apps/%1.desktop").arg(bundleId)),
                std::nullopt};
    }
    static QList<AppInfo> defaultApps() {
        return {app("Terminal", "org.example.Terminal"), app("Files", "org.example.Files"),
                app("Mail", "org.example.Mail"), app("calc", "org.example.calculator")};
    }
};
