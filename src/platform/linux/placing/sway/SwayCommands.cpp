/*
 * Translates between a placement and the window manager's own terms, working only on a tree read
 * beforehand and sending nothing itself. One direction joins the steps for a single window into
 * one command string; the other reads a placement back from the window's rectangle, flags and
 * workspace. Both treat a tiled or fullscreen window as maximised, so what is read back matches
 * what was asked.
 */
#include "platform/linux/placing/sway/SwayCommands.h"

#include "workspace/PlacementGeometry.h"

#include <QStringList>

namespace SwayCommands {

namespace {
// A workspace without a number carries a negative one and is reached by name: 3 gives number 3,
// while -1 with the name mail gives "mail" in quotes.
QString workspaceTarget(const SwayTree::Workspace& workspace) {
    return workspace.number >= 0 ? QStringLiteral("number %1").arg(workspace.number)
                                 : quoted(workspace.name);
}
} // namespace

QString quoted(const QString& word) {
    QString escaped = word;
    // Backslashes go first; done second, this would double the ones just put before the quotes.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString placing(const SwayTree::Window& window, const AppPlacement& placement,
                const SwayTree& tree) {
    // Where the window goes: the workspace by its number (which also finds
    // "2: mail"), a workspace that does not exist yet made so.
    QString target;
    const SwayTree::Workspace* destination = nullptr;
    if (placement.workspace && *placement.workspace >= 1) {
        target = QStringLiteral("number %1").arg(*placement.workspace);
        // Null while the workspace does not exist yet; the frame is then worked out around the
        // window's present rectangle.
        destination = tree.workspaceNumbered(*placement.workspace);
    } else if (placement.workspace) {
        // A number below 1 means the workspace in focus. When the tree knows none, the target
        // stays empty and the window keeps its workspace.
        destination = tree.workspace(tree.currentWorkspace);
        if (destination)
            target = workspaceTarget(*destination);
    }
    QStringList commands;
    if (placement.place == AppPlacement::Place::maximised) {
        commands << QStringLiteral("fullscreen disable") << QStringLiteral("floating disable");
    } else {
        // The frame on the destination's output: where the window will be seen.
        const QRect around = destination ? destination->area : window.rect;
        if (const std::optional<QRect> frame =
                PlacementGeometry::frameFor(placement, tree.outputs, around)) {
            // Floating comes before the size and position, because an absolute position applies to
            // floating windows only.
            commands << QStringLiteral("fullscreen disable") << QStringLiteral("floating enable")
                     << QStringLiteral("resize set width %1 px height %2 px")
                            .arg(frame->width())
                            .arg(frame->height())
                     << QStringLiteral("move absolute position %1 px %2 px")
                            .arg(frame->x())
                            .arg(frame->y());
            // A floating window moved onto an output joins the workspace that
            // output shows: back to its own, where no other is asked for.
            if (target.isEmpty()) {
                if (const SwayTree::Workspace* own = tree.workspace(window.workspace))
                    target = workspaceTarget(*own);
            }
        }
    }
    if (!target.isEmpty())
        commands << QStringLiteral("move container to workspace ") + target;
    if (commands.isEmpty())
        return {};
    // Commas keep the con_id criterion in force for the whole chain; after a semicolon the later
    // commands would act on the focused window instead.
    return QStringLiteral("[con_id=%1] ").arg(window.id) + commands.join(QStringLiteral(", "));
}

AppPlacement placementOf(const SwayTree::Window& window, const SwayTree& tree) {
    AppPlacement placement;
    if (window.floating && !window.fullscreen)
        placement = PlacementGeometry::placementOf(window.rect, tree.outputs);
    else
        placement.place = AppPlacement::Place::maximised;
    if (const SwayTree::Workspace* workspace = tree.workspace(window.workspace);
        workspace && workspace->number >= 1) {
        placement.workspace = workspace->number;
        // The name is kept only where it says more than the number: "2" adds nothing, "2: mail"
        // does.
        if (workspace->name != QString::number(workspace->number))
            placement.workspaceName = workspace->name;
    }
    return placement;
}

QString showing(int number) {
    return QStringLiteral("workspace number %1").arg(number);
}

} // namespace SwayCommands
