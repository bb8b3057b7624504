#pragma once

// The program without a subcommand: its window over the real services.
namespace WindowEntry {

// A display to open a window on: an X or Wayland display, or a Qt platform
// chosen explicitly (offscreen, say).
bool hasDisplay();
// Runs the window's event loop until the window closes; needs a QApplication.
int run();

} // namespace WindowEntry
