#pragma once

#include "model/AppPlacement.h"
#include "platform/linux/placing/sway/SwayTree.h"

#include <QString>

// The commands that move one window of sway or i3 to its placement, and the
// placement a window has now. sway and i3 tile: there a window that covers
// its workspace is a tiled one, so "maximised" is tiled and any other place
// makes the window float.
namespace SwayCommands {

// Empty when the placement asks nothing of this window.
QString placing(const SwayTree::Window& window, const AppPlacement& placement,
                const SwayTree& tree);
AppPlacement placementOf(const SwayTree::Window& window, const SwayTree& tree);
// Shows the workspace numbered so.
QString showing(int number);
// A name as the command parser reads a quoted word.
QString quoted(const QString& word);

} // namespace SwayCommands
