#pragma once

#include "model/AppSet.h"

class TrovendaleViewModel;

// "Quit Apps", wherever the window or the tray offers it: the quit runs on
// its own (the caller does not wait for it), and what still runs afterwards
// shows as the view model's error.
namespace SetQuitting {

void start(TrovendaleViewModel& viewModel, const AppSet& set);
// The set has applications and is not being quit already.
bool isAvailable(const TrovendaleViewModel& viewModel, const QUuid& id);

} // namespace SetQuitting
