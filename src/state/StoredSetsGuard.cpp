/*
 * Takes the settings' lock in a single try and, once it has it, brings the view model's sets up to
 * date. The guard owns the lock, so a caller keeps the guard alive until its change is saved.
 */
#include "StoredSetsGuard.h"

#include "TrovendaleError.h"
#include "TrovendaleViewModel.h"
#include "model/AppStorage.h"
#include "model/AppStorageError.h"
#include "platform/SettingsStore.h"

StoredSetsGuard StoredSetsGuard::take(TrovendaleViewModel& viewModel, bool quietly) {
    const ViewModelServices& services = viewModel.services();
    LockAttempt attempt = services.settings.tryLockForChanges();
    if (!attempt.lock) {
        if (quietly)
            return StoredSetsGuard(nullptr, attempt.busy);
        const UserText reason =
            attempt.busy ? UserText::translated("StoredSetsGuard",
                                                QT_TRANSLATE_NOOP("StoredSetsGuard",
                                                                  "another program is changing "
                                                                  "the sets; try again"))
                         : UserText(attempt.error);
        viewModel.setError(TrovendaleError::saveFailed(
            AppStorageError(AppStorageError::Kind::persistenceFailed, reason).description()));
        return StoredSetsGuard(nullptr, attempt.busy);
    }
    // Checked only under the lock: before that, another process could still save between this
    // check and the caller's change.
    if (services.storage.changedSinceLoad())
        viewModel.loadAppSets();
    return StoredSetsGuard(std::move(attempt.lock), false);
}
