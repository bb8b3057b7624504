/*
 * Builds the contents of a set from what is open now. `take` picks the source: with a placer it
 * awaits the window list and passes it to `of`; without one it asks the helper which installed IDs
 * run. `of` needs no session: it indexes the installed IDs, sorts the windows and matches each to
 * an ID, so the sort decides which window speaks for an application.
 */
#include "SetCapture.h"

#include "WindowPlacer.h"
#include "WorkspaceHelper.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// The installed application a name stands for: the ID itself, else the ID
// in another case (toolkits derive the class from the program's name).
QString claimed(const QStringList& names, const QSet<QString>& ids,
                const QHash<QString, QString>& byFoldedId) {
    // Both tests run on one name before the next is tried, so a case-folded match of an earlier
    // name beats an exact match of a later one.
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        if (ids.contains(name))
            return name;
        if (const auto found = byFoldedId.constFind(name.toCaseFolded());
            found != byFoldedId.constEnd())
            return *found;
    }
    return {};
}

int workspaceOrder(const AppPlacement& placement) {
    return placement.workspace.value_or(0); // on every workspace: first
}

} // namespace

SetCapture SetCapture::of(QList<OpenWindow> windows, const QList<AppInfo>& installed) {
    QSet<QString> ids;
    QHash<QString, QString> byFoldedId;
    for (const AppInfo& app : installed) {
        ids.insert(app.bundleIdentifier);
        // Of IDs that differ only in case, the first installed keeps the folded key.
        if (!byFoldedId.contains(app.bundleIdentifier.toCaseFolded()))
            byFoldedId.insert(app.bundleIdentifier.toCaseFolded(), app.bundleIdentifier);
    }
    // The sort is stable: windows with equal workspace and left edge stay in the order given.
    std::stable_sort(windows.begin(), windows.end(), [](const OpenWindow& a, const OpenWindow& b) {
        const int left = workspaceOrder(a.placement);
        const int right = workspaceOrder(b.placement);
        return left != right ? left < right : a.left < b.left;
    });
    SetCapture capture;
    for (const OpenWindow& window : std::as_const(windows)) {
        const QString bundleId = claimed(window.names, ids, byFoldedId);
        if (bundleId.isEmpty()) {
            capture.skippedTitles.append(window.title);
            continue;
        }
        if (capture.applications.contains(bundleId))
            continue;
        capture.applications.append(bundleId);
        AppPlacement placement = window.placement;
        placement.bundleId = bundleId;
        // Without a workspace or a place there is nothing to restore: the application is listed,
        // but gets no placement.
        if (placement.workspace || placement.place != AppPlacement::Place::none)
            capture.arrangement.placements.append(placement);
    }
    return capture;
}

QCoro::Task<SetCapture> SetCapture::take(WindowPlacer* placer, WorkspaceHelper* workspace,
                                         QList<AppInfo> installed, bool allWorkspaces) {
    if (placer) {
        const QList<OpenWindow> windows = co_await placer->openWindows(allWorkspaces);
        co_return of(windows, installed);
    }
    SetCapture capture;
    capture.placesKnown = false;
    if (!workspace)
        co_return capture;
    QStringList ids;
    ids.reserve(installed.size());
    for (const AppInfo& app : std::as_const(installed))
        ids.append(app.bundleIdentifier);
    capture.applications = co_await workspace->runningAmong(std::move(ids));
    capture.applications.removeDuplicates();
    co_return capture;
}
