#pragma once

#include "model/AppSet.h"

#include <QCoroTask>
#include <chrono>

class TrovendaleViewModel;
class WorkspaceHelper;

// Launches the applications of one set, one after another, each with the
// files or links of its launch configuration. A failure of one application
// is published and never stops the set.
class SetLaunchSequence {
public:
    static constexpr std::chrono::nanoseconds pauseAfterApplication =
        std::chrono::milliseconds(500);

    explicit SetLaunchSequence(TrovendaleViewModel& viewModel);
    QCoro::Task<> run(AppSet set);

    // The identifiers in the order the set launches them.
    static QStringList launchOrder(const AppSet& set);

private:
    QCoro::Task<> launchOne(WorkspaceHelper& workspace, AppSet current, QString bundleId);
    QCoro::Task<> handOverItems(WorkspaceHelper& workspace, AppLaunchConfig config, QUrl location,
                                bool startsWithItems);
    QString displayName(const QString& bundleId) const;

    TrovendaleViewModel& m_viewModel;
};
