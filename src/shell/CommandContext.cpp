#include "CommandContext.h"

#include "state/TrovendaleViewModel.h"

std::optional<AppSet> CommandContext::findSet(const QString& name) const {
    for (const auto& set : viewModel.appSets()) {
        if (set.name == name)
            return set;
    }
    viewModel.setError(TrovendaleError::appSetNotFound());
    return std::nullopt;
}
