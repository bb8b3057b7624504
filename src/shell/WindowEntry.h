#pragma once

#include "platform/InstanceRequest.h"

#include <memory>

class DesktopSearch;
class MainWindow;
class TrovendaleViewModel;

// The program without a subcommand: its window over the real services.
namespace WindowEntry {

// A display to open a window on: an X or Wayland display, or a Qt platform
// chosen explicitly (offscreen, say).
bool hasDisplay();

// Without a display: hands the request to the window that runs elsewhere
// on the user's session, or says there is none.
int handOverWithoutDisplay(const InstanceRequest& request);

// The window with everything it works with, composed once; needs a QApplication.
class WindowProgram {
public:
    WindowProgram();
    ~WindowProgram();
    MainWindow& window();
    TrovendaleViewModel& viewModel();
    // The sets as the desktop's own search finds, launches and shows them.
    DesktopSearch& search();

    // Shows the window and brings it forward, with what the start that
    // asked for it was given.
    void present(const Activation& activation);
    // Posts "handleIncomingURLs" with the links, unchanged and in order; a
    // link that needs the window brings it forward with `activation`.
    void open(const QList<QUrl>& links, const Activation& activation);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Becomes the program's one running instance, shows the window (unless
// started in the background) and runs the event loop until it closes; or
// hands the request to the instance that runs and ends with 0.
int run(const InstanceRequest& request);

} // namespace WindowEntry
