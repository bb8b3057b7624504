/*
 * Gives view model tests one set of fake services and builds the view model on them. Tests can put
 * sets in storage with store(), create the view model with make(), and read back what was saved
 * with stored(), all through the same in-memory settings.
 */
#pragma once

#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "model/AppStorage.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "state/TrovendaleViewModel.h"

#include <memory>

// A view model over fake services: settings in memory, virtual time.
struct ViewModelFixture {
    MemorySettingsStore settings;
    AppStorage storage{settings};
    FakeClock clock;
    NotificationCenter notifications;
    UndoManager undoManager;
    // Declared last and so destroyed first, while the services it was given still exist.
    std::unique_ptr<TrovendaleViewModel> viewModel;

    ViewModelServices services(bool withUndo = true) {
        ViewModelServices s{storage, settings, clock, notifications};
        s.undoManager = withUndo ? &undoManager : nullptr;
        return s;
    }

    TrovendaleViewModel& make(bool withUndo = true) {
        viewModel = std::make_unique<TrovendaleViewModel>(services(withUndo));
        return *viewModel;
    }

    void store(const QList<AppSet>& sets, bool hasLaunched = true) {
        storage.save(sets);
        settings.setValue(QStringLiteral("hasLaunched"), hasLaunched);
    }

    QList<AppSet> stored() { return storage.load(); }
};

inline AppSet makeSet(const QString& name, const QStringList& apps = {QStringLiteral("a")}) {
    return AppSet::create(name, apps, FakeClock::defaultStart());
}
