/*
 * Turns a placement into one short line: an optional workspace part, then an optional position
 * part, joined by a dot. With neither, the text is empty.
 */
#include "PlacementSummary.h"

#include <QCoreApplication>
#include <QStringList>

namespace PlacementSummary {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("PlacementSummary", text);
}
} // namespace

QString text(const AppPlacement& placement) {
    QStringList parts;
    // Tested first, because the special value also counts as a workspace being set and would
    // otherwise be shown by name or number.
    if (placement.workspace == AppPlacement::currentWorkspace)
        parts.append(tr("Current workspace"));
    else if (placement.workspace && !placement.workspaceName.isEmpty())
        parts.append(tr("Workspace “%1”").arg(placement.workspaceName));
    else if (placement.workspace)
        parts.append(tr("Workspace %1").arg(*placement.workspace));
    switch (placement.place) {
    case AppPlacement::Place::none:
        break;
    case AppPlacement::Place::maximised:
        parts.append(tr("maximised"));
        break;
    case AppPlacement::Place::leftHalf:
        parts.append(tr("left half"));
        break;
    case AppPlacement::Place::rightHalf:
        parts.append(tr("right half"));
        break;
    case AppPlacement::Place::rect:
        parts.append(tr("%1×%2 at %3, %4")
                         .arg(placement.rect.width())
                         .arg(placement.rect.height())
                         .arg(placement.rect.x())
                         .arg(placement.rect.y()));
        break;
    }
    // Only the first part is raised: "left half" alone reads "Left half", but stays lower case
    // after a workspace. An empty list has no first part to touch.
    if (!parts.isEmpty())
        parts.first()[0] = parts.first()[0].toUpper();
    return parts.join(QStringLiteral(" · "));
}

} // namespace PlacementSummary
