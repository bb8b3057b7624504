#include "SetLaunchSequence.h"

#include "TrovendaleViewModel.h"
#include "platform/Clock.h"
#include "platform/LineSink.h"
#include "workspace/WorkspaceError.h"
#include "workspace/WorkspaceHelper.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>

SetLaunchSequence::SetLaunchSequence(TrovendaleViewModel& viewModel) : m_viewModel(viewModel) {}

QStringList SetLaunchSequence::launchOrder(const AppSet& set) {
    QStringList order = set.applications;
    // Code-point order of the identifiers: upper case sorts before lower case.
    if (set.launchOrder == AppSet::LaunchOrder::alphabetical)
        std::sort(order.begin(), order.end(),
                  [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return order;
}

QString SetLaunchSequence::displayName(const QString& bundleId) const {
    const QList<AppInfo> apps = m_viewModel.installedApps();
    const auto found = std::find_if(apps.begin(), apps.end(), [&bundleId](const AppInfo& app) {
        return app.bundleIdentifier == bundleId;
    });
    return found == apps.end() ? bundleId : found->name;
}

QCoro::Task<> SetLaunchSequence::run(AppSet set) {
    const QList<AppSet> sets = m_viewModel.appSets();
    const auto found =
        std::find_if(sets.begin(), sets.end(), [&set](const AppSet& s) { return s.id == set.id; });
    if (found == sets.end())
        co_return;
    const AppSet current = *found;
    if (current.applications.isEmpty())
        co_return;

    // The launch is stamped and saved before anything opens.
    QList<AppSet> stamped = m_viewModel.appSets();
    for (AppSet& s : stamped) {
        if (s.id == current.id) {
            s.lastLaunchDate = m_viewModel.services().clock.now();
            break;
        }
    }
    m_viewModel.setAppSets(std::move(stamped));
    m_viewModel.saveAppSets();

    WorkspaceHelper* workspace = m_viewModel.services().workspace;
    QPointer<TrovendaleViewModel> alive(&m_viewModel);
    for (const QString& bundleId : launchOrder(current)) {
        if (!workspace)
            m_viewModel.setError(TrovendaleError::appNotFound(bundleId));
        else
            co_await launchOne(*workspace, current, bundleId);
        if (!alive)
            co_return;
    }
    m_viewModel.setLaunchingAppName(std::nullopt);
}

QCoro::Task<> SetLaunchSequence::launchOne(WorkspaceHelper& workspace, AppSet current,
                                           QString bundleId) {
    const std::optional<QUrl> location = workspace.urlForApplication(bundleId);
    if (!location) {
        m_viewModel.setError(TrovendaleError::appNotFound(bundleId));
        co_return;
    }
    m_viewModel.setLaunchingAppName(displayName(bundleId));

    const auto config =
        std::find_if(current.launchConfigs.begin(), current.launchConfigs.end(),
                     [&bundleId](const AppLaunchConfig& c) { return c.bundleId == bundleId; });
    const bool configured = config != current.launchConfigs.end();
    // An application with items that is not running is started once, with
    // them; one that runs is activated first and handed them afterwards.
    bool startsWithItems = false;
    if (configured) {
        const bool runs = co_await workspace.isRunning(bundleId);
        startsWithItems = !runs;
    }

    std::optional<QString> failure;
    bool handOver = configured;
    try {
        if (!startsWithItems)
            co_await workspace.openApplication(*location);
        if (configured && !startsWithItems)
            co_await workspace.waitForAppLaunch(bundleId);
    } catch (const WorkspaceError& error) {
        if (error.kind() == WorkspaceError::Kind::appLaunchTimeout) {
            workspace.lines().writeLine(QStringLiteral("Warning: Timed out waiting for ") +
                                        bundleId + QStringLiteral(" to launch"));
            handOver = false;
        } else {
            failure = error.errorDescription();
        }
    }
    if (!failure && handOver) {
        try {
            co_await handOverItems(workspace, *config, *location, startsWithItems);
        } catch (const WorkspaceError& error) {
            failure = error.errorDescription();
        }
    }
    if (failure) {
        m_viewModel.setError(TrovendaleError::launchFailed(bundleId, *failure));
        co_return;
    }
    co_await m_viewModel.services().clock.sleep(pauseAfterApplication);
}

QCoro::Task<> SetLaunchSequence::handOverItems(WorkspaceHelper& workspace, AppLaunchConfig config,
                                               QUrl location, bool startsWithItems) {
    const QStringList& items = config.action.items();
    if (config.action.kind() == LaunchAction::Kind::files) {
        QList<QUrl> files;
        for (const QString& path : items) {
            if (workspace.fileExists(path))
                files.append(QUrl::fromLocalFile(path));
        }
        // With nothing left a running application is handed nothing; one
        // that is not running still has to be started.
        if (!files.isEmpty() || startsWithItems)
            co_await workspace.open(files, location);
        co_return;
    }
    if (startsWithItems) {
        co_await workspace.openLinks(items, location);
        co_return;
    }
    const std::optional<QString> bundleId = config.bundleId;
    for (const QString& link : items)
        co_await workspace.openWithURL(link, bundleId);
}
