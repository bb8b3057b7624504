/*
 * Hands a set's quit to startOnNextTurn, so the caller does not wait for it, and tells whether a
 * quit can be offered.
 */
#include "SetQuitting.h"

#include "TrovendaleViewModel.h"
#include "platform/NextTurn.h"

namespace SetQuitting {

namespace {
// Takes the set by value: the coroutine's frame then owns it, whatever becomes of the caller's.
QCoro::Task<> quitSet(TrovendaleViewModel* viewModel, AppSet set) {
    co_await viewModel->quitAppSet(std::move(set));
}
} // namespace

void start(TrovendaleViewModel& viewModel, const AppSet& set) {
    TrovendaleViewModel* target = &viewModel;
    startOnNextTurn(target, [target, set] { return quitSet(target, set); });
}

bool isAvailable(const TrovendaleViewModel& viewModel, const QUuid& id) {
    const std::optional<AppSet> current = viewModel.appSet(id);
    return current && !current->applications.isEmpty() && !viewModel.isQuitting(id);
}

} // namespace SetQuitting
