#include "WindowEntry.h"

#include "AppComposition.h"
#include "platform/UndoManager.h"
#include "platform/linux/FreedesktopFileViewer.h"
#include "platform/linux/IniSettingsStore.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/StoredSetsFollower.h"
#include "ui/app/WindowStateFile.h"
#include "workspace/LaunchConfigRules.h"

#include <QApplication>

namespace WindowEntry {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

struct WindowProgram::Parts {
    AppComposition composition;
    UndoManager undoManager;
    TrovendaleViewModel viewModel;
    WindowStateFile stateFile;
    FreedesktopFileViewer fileViewer;
    MainWindow window;
    StoredSetsFollower follower;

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
          follower(viewModel, composition.settings().settingsFile()) {}
};

WindowProgram::WindowProgram() : m_parts(std::make_unique<Parts>()) {}
WindowProgram::~WindowProgram() = default;

MainWindow& WindowProgram::window() {
    return m_parts->window;
}

TrovendaleViewModel& WindowProgram::viewModel() {
    return m_parts->viewModel;
}

int run() {
    WindowProgram program;
    program.window().show();
    return QApplication::exec();
}

} // namespace WindowEntry
