#pragma once

#include <memory>

class MainWindow;
class TrovendaleViewModel;

// The program without a subcommand: its window over the real services.
namespace WindowEntry {

// A display to open a window on: an X or Wayland display, or a Qt platform
// chosen explicitly (offscreen, say).
bool hasDisplay();

// The window with everything it works with, composed once; needs a QApplication.
class WindowProgram {
public:
    WindowProgram();
    ~WindowProgram();
    MainWindow& window();
    TrovendaleViewModel& viewModel();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Shows the window and runs the event loop until it closes.
int run();

} // namespace WindowEntry
