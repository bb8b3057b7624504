#include "WindowEntry.h"

#include "AppComposition.h"
#include "IncomingLinks.h"
#include "SessionServices.h"
#include "TrayShell.h"
#include "WindowPresenter.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/linux/bus/DesktopSearchObjects.h"
#include "platform/linux/bus/FreedesktopFileViewer.h"
#include "platform/linux/instance/DesktopInstance.h"
#include "platform/linux/settings/IniSettingsStore.h"
#include "platform/linux/watching/InotifyFileWatcher.h"
#include "state/SetSearch.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SetFileDialogs.h"
#include "ui/app/StoredSetsFollower.h"
#include "ui/app/WindowLanguage.h"
#include "ui/app/WindowStateFile.h"
#include "ui/config/FolderAccessDialog.h"
#include "workspace/LaunchConfigRules.h"
#include "workspace/WorkspaceHelper.h"

#include <QApplication>
#include <QTextStream>
#include <utility>

namespace WindowEntry {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int handOverWithoutDisplay(const InstanceRequest& request) {
    DesktopInstance instance;
    if (instance.handOver(request))
        return 0;
    if (!instance.problem().isEmpty())
        QTextStream(stderr) << "vantorelle: " << instance.problem() << '\n';
    else
        QTextStream(stderr) << "vantorelle: no display to open the window on; the subcommands "
                               "work without one (see vantorelle --help)\n";
    return 1;
}

struct WindowProgram::Parts {
    AppComposition composition{SessionServices::linked()};
    FolderAccessDialog folderPanel{composition.folderAccess()};
    UndoManager undoManager;
    TrovendaleViewModel viewModel;
    WindowStateFile stateFile;
    FreedesktopFileViewer fileViewer;
    MainWindow window;
    InotifyFileWatcherFactory fileWatchers;
    StoredSetsFollower follower;
    WindowPresenter presenter{window};
    Activation linkActivation; // of the links being handled, used once
    IncomingLinks links;
    TrayShell tray;
    SetSearch search;

    static ViewModelServices servicesOf(AppComposition& composition, UndoManager& undoManager) {
        ViewModelServices services = composition.services({});
        services.undoManager = &undoManager;
        return services;
    }
    static DetailServices detailServicesOf(AppComposition& composition, FileViewer& fileViewer) {
        LaunchConfigRules* rules = &composition.launchConfigRules();
        return {&fileViewer,
                [rules](const AppInfo& app) { return rules->acceptsLaunchConfiguration(app); },
                rules};
    }
    Parts()
        : viewModel(servicesOf(composition, undoManager)),
          window(viewModel, undoManager, stateFile, detailServicesOf(composition, fileViewer)),
          follower(viewModel, composition.settings().settingsFile(), fileWatchers),
          links(viewModel.services().notifications, viewModel,
                {[this](const AppSet& set) { window.launch(set); },
                 [this] { presenter.present(std::exchange(linkActivation, {})); },
                 [this](const QStringList& paths) { window.setFiles().offerImport(paths); }}),
          tray(viewModel, window, composition.settings(), [this] { presenter.present({}); }),
          search(viewModel, {[this](const AppSet& set) { window.launch(set); },
                             [this](const std::optional<AppSet>& set) {
                                 if (set)
                                     viewModel.setSelectedSet(set);
                                 // The desktop's search hands over no activation token.
                                 presenter.present({});
                             }}) {
        composition.workspace().setFolderAccessPanel(&folderPanel);
        // Entries of sets that are gone, or that a command left behind, are put right.
        viewModel.syncMenuEntries();
    }
    ~Parts() { composition.workspace().setFolderAccessPanel(nullptr); }
};

WindowProgram::WindowProgram() : m_parts(std::make_unique<Parts>()) {}
WindowProgram::~WindowProgram() = default;

MainWindow& WindowProgram::window() {
    return m_parts->window;
}

TrovendaleViewModel& WindowProgram::viewModel() {
    return m_parts->viewModel;
}

DesktopSearch& WindowProgram::search() {
    return m_parts->search;
}

void WindowProgram::present(const Activation& activation) {
    m_parts->presenter.present(activation);
}

void WindowProgram::open(const QList<QUrl>& links, const Activation& activation) {
    m_parts->linkActivation = activation;
    m_parts->viewModel.services().notifications.post(
        Notifications::handleIncomingURLs, {{QStringLiteral("urls"), QVariant::fromValue(links)}});
    m_parts->linkActivation = {};
}

int run(const InstanceRequest& request) {
    // A search in the desktop may be the very call that starts this process,
    // delivered the moment the name below is ours. Qt answers a call to a
    // path without an object at once, so the search objects are there first;
    // they answer once the program is made (calls wait for the event loop).
    DesktopSearchObjects searchObjects(QDBusConnection::sessionBus());
    DesktopInstance instance;
    switch (instance.claim(request)) {
    case SingleInstance::Claim::handedOver:
        return 0;
    case SingleInstance::Claim::failed:
        QTextStream(stderr) << "vantorelle: " << instance.problem() << '\n';
        return 1;
    case SingleInstance::Claim::claimed:
        break;
    }
    // Only the window speaks the user's language: what went to the terminal
    // above, as all the command line says, stays English.
    WindowLanguage::install(WindowLanguage::programFolders());
    // Requests wait in the bus's or the socket's queue until the event loop
    // runs, with everything in place.
    WindowProgram program;
    searchObjects.setSearch(&program.search());
    QObject::connect(&instance, &SingleInstance::activateRequested, &program.window(),
                     [&program](const Activation& activation) { program.present(activation); });
    QObject::connect(&instance, &SingleInstance::openRequested, &program.window(),
                     [&program](const QList<QUrl>& links, const Activation& activation) {
                         program.open(links, activation);
                     });
    if (!request.background)
        program.window().show(); // Qt itself hands the window the start's token
    if (!request.links.isEmpty())
        program.open(request.links, request.background ? request.activation : Activation{});
    const int status = QApplication::exec();
    searchObjects.setSearch(nullptr); // the program goes first
    return status;
}

} // namespace WindowEntry
