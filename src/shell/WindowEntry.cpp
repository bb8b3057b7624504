#include "WindowEntry.h"

#include "AppComposition.h"
#include "platform/UndoManager.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowStateFile.h"

#include <QApplication>

namespace WindowEntry {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int run() {
    AppComposition composition;
    UndoManager undoManager;
    ViewModelServices services = composition.services({});
    services.undoManager = &undoManager;
    TrovendaleViewModel viewModel(services);
    WindowStateFile stateFile;
    MainWindow window(viewModel, undoManager, stateFile);
    window.show();
    return QApplication::exec();
}

} // namespace WindowEntry
