#pragma once

#include "model/AppPlacement.h"

#include <QString>

// A placement as the set's pane shows it beside the application's name:
// "Workspace 2 · left half".
namespace PlacementSummary {

QString text(const AppPlacement& placement);

} // namespace PlacementSummary
