#pragma once

#include "model/AppInfo.h"
#include "model/AppSet.h"
#include "platform/CancellationToken.h"
#include "platform/LaunchLocks.h"
#include "workspace/LinkFailure.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <optional>

class SetLaunchHost;
class WorkspaceHelper;

// Launches the applications of one set, one after another, each with the
// files or links of its launch configuration. A failure of one application,
// whatever it throws, is published and never stops the set.
//
// Once `cancel` trips (the view model is going away, or the program quits)
// the sequence ends at its next suspension and touches nothing of the host
// or the workspace after it: both may be gone by then.
class SetLaunchSequence {
public:
    static constexpr std::chrono::nanoseconds pauseAfterApplication =
        std::chrono::milliseconds(500);

    // Called with the display name of each application as its launch begins.
    using Progress = std::function<void(const QString& name)>;

    SetLaunchSequence(SetLaunchHost& host, CancellationToken cancel, Progress progress);
    // Never throws.
    QCoro::Task<> run(AppSet set);

    // The identifiers in the order the set launches them (and its pane shows
    // them), with the names of the catalogue's applications.
    static QStringList launchOrder(const AppSet& set, const QList<AppInfo>& catalogue);
    // The name of the installed application, else the identifier itself.
    static QString displayName(const QList<AppInfo>& installed, const QString& bundleId);

private:
    QCoro::Task<> launchOne(WorkspaceHelper& workspace, AppSet current, QString bundleId);
    void placeWindows(const AppSet& current, const QString& bundleId);
    void showFirstWorkspace(const AppSet& current);
    // Returns the links that no application opened.
    QCoro::Task<LinkFailures> handOverItems(WorkspaceHelper& workspace, QString setName,
                                            AppLaunchConfig config, QUrl location,
                                            bool startsWithItems);

    SetLaunchHost& m_host;
    CancellationToken m_cancel;
    Progress m_progress;
    QList<AppInfo> m_members; // the set's installed applications, as the launch began
    QStringList m_placed;     // the applications handed to the placer, in launch order
    // The first launch's hold, when WorkspaceHelper::beginLaunch took it ahead.
    std::optional<LaunchHold> m_begun;
};
