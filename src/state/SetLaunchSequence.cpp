#include "SetLaunchSequence.h"

#include "MemberOrder.h"
#include "SetLaunchHost.h"
#include "platform/Clock.h"
#include "platform/LineSink.h"
#include "platform/LogChannel.h"
#include "workspace/WindowPlacer.h"
#include "workspace/WorkspaceError.h"
#include "workspace/WorkspaceHelper.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

namespace {

// What one application's failure tells the user; a cancellation goes on up.
UserText describeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        throw;
    } catch (const WorkspaceError& error) {
        return error.description();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return UserText::translated("SetLaunchSequence",
                                    QT_TRANSLATE_NOOP("SetLaunchSequence", "Unknown error"));
    }
}

} // namespace

SetLaunchSequence::SetLaunchSequence(SetLaunchHost& host, CancellationToken cancel,
                                     Progress progress)
    : m_host(host), m_cancel(std::move(cancel)), m_progress(std::move(progress)) {}

QStringList SetLaunchSequence::launchOrder(const AppSet& set, const QList<AppInfo>& catalogue) {
    // The order the set's pane shows.
    return MemberOrder::ordered(set, catalogue);
}

QString SetLaunchSequence::displayName(const QList<AppInfo>& installed, const QString& bundleId) {
    const auto found =
        std::find_if(installed.begin(), installed.end(),
                     [&bundleId](const AppInfo& app) { return app.bundleIdentifier == bundleId; });
    return found == installed.end() ? bundleId : found->name;
}

QCoro::Task<> SetLaunchSequence::run(AppSet set) {
    const std::optional<AppSet> found = m_host.currentSet(set.id);
    if (!found)
        co_return;
    const AppSet current = *found;
    if (current.applications.isEmpty())
        co_return;

    WorkspaceHelper* workspace = m_host.workspace();
    m_members = m_host.installedAppsAmong(current.applications);
    const QStringList order = launchOrder(current, m_members);
    // The launch is stamped and saved before anything opens; what the first
    // start reads (what runs, its entry) opens nothing and is read meanwhile.
    // The host going away trips the token.
    if (workspace && !order.isEmpty())
        m_begun = workspace->beginLaunch(order.first());
    co_await m_host.stampLaunch(current.id);
    if (m_cancel.isCancelled())
        co_return;

    for (qsizetype i = 0; i < order.size(); ++i) {
        if (!workspace) {
            m_host.report(TrovendaleError::appNotFound(order[i]));
            continue;
        }
        try {
            co_await launchOne(*workspace, current, order[i]);
        } catch (const CancellationError&) {
            // Nothing here may be touched any more; the log is left to tell.
            qCWarning(trovendaleLog).noquote()
                << QStringLiteral("Launch of \"%1\" cancelled during %2; left unlaunched: %3")
                       .arg(current.name, order[i],
                            i + 1 < order.size() ? order.mid(i + 1).join(QStringLiteral(", "))
                                                 : QStringLiteral("none"));
            co_return;
        }
    }
    showFirstWorkspace(current);
}

QCoro::Task<> SetLaunchSequence::launchOne(WorkspaceHelper& workspace, AppSet current,
                                           QString bundleId) {
    // Only the first application's launch can have been begun.
    std::optional<LaunchHold> begun = std::exchange(m_begun, std::nullopt);
    const std::optional<QUrl> location = workspace.urlForApplication(bundleId);
    if (!location) {
        m_host.report(TrovendaleError::appNotFound(bundleId));
        co_return;
    }
    m_progress(displayName(m_members, bundleId));

    const auto config =
        std::find_if(current.launchConfigs.begin(), current.launchConfigs.end(),
                     [&bundleId](const AppLaunchConfig& c) { return c.bundleId == bundleId; });
    const bool configured = config != current.launchConfigs.end();
    // From the look at whether it runs until it has been started or
    // activated, no other launch of it (here or in another process) looks:
    // a later one finds it running.
    LaunchHold hold;
    if (begun)
        hold = std::move(*begun);
    else
        hold = co_await workspace.holdLaunch(bundleId, m_cancel);
    // An application with items that is not running is started once, with
    // them; one that runs is activated first and handed them afterwards.
    bool startsWithItems = false;
    if (configured) {
        const bool runs = co_await workspace.isRunning(bundleId);
        m_cancel.throwIfCancelled();
        startsWithItems = !runs;
    }

    std::exception_ptr failure;
    bool handOver = configured;
    try {
        if (!startsWithItems) {
            co_await workspace.openApplication(*location, m_cancel);
            hold.reset();
        }
        if (configured && !startsWithItems)
            co_await workspace.waitForAppLaunch(bundleId, m_cancel);
    } catch (const WorkspaceError& error) {
        if (error.kind() == WorkspaceError::Kind::appLaunchTimeout) {
            workspace.lines().writeLine(QStringLiteral("Warning: Timed out waiting for ") +
                                        bundleId + QStringLiteral(" to launch"));
            handOver = false;
        } else {
            failure = std::current_exception();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    LinkFailures lostLinks;
    if (!failure && handOver) {
        try {
            lostLinks = co_await handOverItems(workspace, current.name, *config, *location,
                                               startsWithItems);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    hold.reset();
    for (const LinkFailure& lost : lostLinks)
        m_host.report(TrovendaleError::linkFailed(current.name, lost.description(bundleId)));
    if (failure) {
        const UserText cause = describeFailure(failure);
        m_host.report(TrovendaleError::launchFailed(bundleId, cause));
        co_return;
    }
    placeWindows(current, bundleId);
    co_await m_host.clock().sleep(pauseAfterApplication, m_cancel);
}

// Placing runs beside the sequence: it watches for the windows on its own.
void SetLaunchSequence::placeWindows(const AppSet& current, const QString& bundleId) {
    WindowPlacer* placer = m_host.placer();
    const AppPlacement* placement = current.arrangement.placementOf(bundleId);
    if (!placer || !placement)
        return;
    placer->place(bundleId, *placement);
    m_placed.append(bundleId);
}

// The first application that was placed on a workspace of its own.
void SetLaunchSequence::showFirstWorkspace(const AppSet& current) {
    WindowPlacer* placer = m_host.placer();
    if (!placer || !current.arrangement.switchToFirstWorkspace)
        return;
    for (const QString& bundleId : std::as_const(m_placed)) {
        const AppPlacement* placement = current.arrangement.placementOf(bundleId);
        if (placement && placement->workspace &&
            *placement->workspace != AppPlacement::currentWorkspace) {
            placer->showWorkspace(*placement->workspace);
            return;
        }
    }
}

QCoro::Task<LinkFailures> SetLaunchSequence::handOverItems(WorkspaceHelper& workspace,
                                                           QString setName, AppLaunchConfig config,
                                                           QUrl location, bool startsWithItems) {
    const QStringList& items = config.action.items();
    if (config.action.kind() == LaunchAction::Kind::files) {
        QList<QUrl> files;
        for (const QString& path : items) {
            if (workspace.fileExists(path))
                files.append(QUrl::fromLocalFile(path));
            else
                workspace.lines().writeLine(
                    QStringLiteral("Warning: \"%1\": the file %2 configured for %3 no longer "
                                   "exists; launching without it")
                        .arg(setName, path, config.bundleId));
        }
        // With nothing left a running application is handed nothing; one
        // that is not running still has to be started.
        if (!files.isEmpty() || startsWithItems)
            co_await workspace.open(files, location, m_cancel);
        co_return LinkFailures{};
    }
    if (startsWithItems)
        co_return co_await workspace.openLinks(items, location, m_cancel);
    const std::optional<QString> bundleId = config.bundleId;
    LinkFailures lost;
    for (const QString& link : items)
        lost.append(co_await workspace.openWithURL(link, bundleId, m_cancel));
    co_return lost;
}
