/*
 * Finds stored sets for the subcommands, by name through the view model or by id with a scan of
 * its sets.
 */
#include "CommandContext.h"

#include "state/TrovendaleViewModel.h"

std::optional<AppSet> CommandContext::findSet(const QString& name) const {
    return viewModel.appSetNamed(name);
}

std::optional<AppSet> CommandContext::findSetById(const QString& id) const {
    // Text that isn't a UUID gives a null id, which matches no set and ends in the not-found
    // error.
    const QUuid wanted = QUuid::fromString(id);
    for (const auto& set : viewModel.appSets()) {
        if (!wanted.isNull() && set.id == wanted)
            return set;
    }
    viewModel.setError(TrovendaleError::appSetNotFound());
    return std::nullopt;
}
