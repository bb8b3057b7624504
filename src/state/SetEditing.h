#pragma once

#include "TrovendaleError.h"
#include "model/AppSet.h"
#include "platform/UndoManager.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <optional>

class StoredSetsGuard;
class TrovendaleViewModel;
struct ViewModelServices;

// The sets as the store holds them, and every edit of them with its undo.
// The view model publishes the results: each edit hands it the new list,
// saves it, and publishes a refusal as its error. The view model's operations
// of the same names describe each edit.
class SetEditing : public QObject {
    Q_OBJECT

public:
    explicit SetEditing(TrovendaleViewModel& viewModel);

    // Reads the stored sets into the view model; false, with the error
    // published, when they cannot be read.
    bool readStoredSets();
    void saveAppSets();
    // Makes the sets' entries in the desktop's application menu those of the
    // sets that ask for one.
    void syncMenuEntries();

    std::optional<AppSet> createAppSet(const QString& name, UndoManager* undoManager,
                                       QList<AppPlacement> placements);
    void deleteAppSets(const QSet<int>& positions);
    void duplicateAppSet(const AppSet& set, UndoManager* undoManager);
    QList<AppSet> importAppSets(QList<AppSet> sets, UndoManager* undoManager);
    bool renameAppSet(const QUuid& id, const QString& newName);
    std::optional<TrovendaleError> renameProblem(const QUuid& id, const QString& newName) const;
    bool addApplications(const QUuid& id, const QStringList& bundleIds);
    void removeApplication(const QString& bundleId, const QUuid& id);
    void saveLaunchConfig(const AppLaunchConfig& config, const QUuid& id);
    void saveArrangement(const QUuid& id, SetArrangement arrangement);
    void setLaunchOrder(const QUuid& id, AppSet::LaunchOrder order);
    bool reorderApplications(const QUuid& id, QStringList applications);
    void stepUndo(UndoManager& undoManager, void (UndoManager::*step)());

private:
    // positionOf for an edit of that set: a set that is not there is
    // published as appSetNotFound.
    int positionOrReportMissing(const QUuid& id);
    // The same once `guard` holds the lock; -1 without it (its error published).
    int positionUnderLock(const StoredSetsGuard& guard, const QUuid& id);
    // Publishes the edited list and saves it.
    void publish(QList<AppSet> sets);
    // The edits behind the public operations, registering their undo with
    // the given manager (that of the step being undone or redone, if any).
    void deleteSets(const QSet<int>& positions, UndoManager* undoManager);
    bool renameSet(const QUuid& id, const QString& newName, UndoManager* undoManager);
    void registerUndoTask(UndoManager* undoManager, const QString& actionName,
                          UndoManager::DeferredWork work);
    void registerContentsUndo(const QString& actionName, const QUuid& id,
                              const QStringList& applications,
                              const QList<AppLaunchConfig>& launchConfigs,
                              UndoManager* undoManager);
    QCoro::Task<> undoCreation(UndoManager* undoManager, QUuid createdId);
    QCoro::Task<> undoDeletion(UndoManager* undoManager, QList<QPair<int, AppSet>> removed);
    QCoro::Task<> deleteAgain(UndoManager* undoManager, QList<QUuid> ids);
    QCoro::Task<> renameBack(UndoManager* undoManager, QUuid id, QString oldName);
    // `name`, or a copy's name for it when a set other than `id` has it.
    static QString freeName(const QString& name, const QUuid& id, const QList<AppSet>& sets);
    QCoro::Task<> restoreContents(UndoManager* undoManager, QString actionName, QUuid id,
                                  QStringList applications, QList<AppLaunchConfig> launchConfigs);

    TrovendaleViewModel& m_viewModel;
    const ViewModelServices& m_services;
};
