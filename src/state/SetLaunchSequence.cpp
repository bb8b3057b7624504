#include "SetLaunchSequence.h"

#include "TrovendaleViewModel.h"

SetLaunchSequence::SetLaunchSequence(TrovendaleViewModel& viewModel) : m_viewModel(viewModel) {}

QCoro::Task<> SetLaunchSequence::run(AppSet set) {
    // Launching arrives with the workspace layer.
    Q_UNUSED(set);
    co_return;
}
