/*
 * Translates between the JSON of the KWin scripts and the program's own placements, without
 * talking to KWin itself. of() reads a survey report into screens, desktops and windows;
 * placementOf() and move() then interpret one of those windows against the same survey's screens
 * and current desktop. What move() returns goes back to KWin as that window's entry for the apply
 * script.
 */
#include "platform/linux/placing/kwin/KWinSurvey.h"

#include "workspace/PlacementGeometry.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// A missing or non-numeric member reads as 0, so a value that is no object gives an empty
// rectangle at 0,0.
QRect rectOf(const QJsonValue& value) {
    const QJsonObject rect = value.toObject();
    return QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                 rect.value(QStringLiteral("width")).toInt(),
                 rect.value(QStringLiteral("height")).toInt());
}
QJsonObject jsonOf(const QRect& rect) {
    return {{QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("width"), rect.width()},
            {QStringLiteral("height"), rect.height()}};
}
} // namespace

// Only a payload that is not a JSON object is refused. Missing members read as empty or 0, so "{}"
// gives a survey with no screens, no windows and 0 desktops.
std::optional<KWinSurvey> KWinSurvey::of(const QString& payload) {
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    KWinSurvey survey;
    for (const QJsonValue value : root.value(QStringLiteral("screens")).toArray()) {
        const QJsonObject screen = value.toObject();
        survey.screens.append({screen.value(QStringLiteral("name")).toString(),
                               rectOf(screen.value(QStringLiteral("geometry"))),
                               rectOf(screen.value(QStringLiteral("workArea"))), false});
    }
    survey.desktops = root.value(QStringLiteral("desktops")).toInt();
    survey.currentDesktop = root.value(QStringLiteral("currentDesktop")).toInt();
    for (const QJsonValue value : root.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject window = value.toObject();
        // The values follow the order of Window's fields, so the two have to change together. The
        // process ID is read as a double, which holds whole numbers exactly up to 2^53.
        survey.windows.append({window.value(QStringLiteral("id")).toString(),
                               qint64(window.value(QStringLiteral("pid")).toDouble()),
                               window.value(QStringLiteral("title")).toString(),
                               window.value(QStringLiteral("desktopFile")).toString(),
                               window.value(QStringLiteral("windowClass")).toString(),
                               window.value(QStringLiteral("instance")).toString(),
                               window.value(QStringLiteral("desktop")).toInt(),
                               rectOf(window.value(QStringLiteral("frame")))});
    }
    return survey;
}

AppPlacement KWinSurvey::placementOf(const Window& window) const {
    AppPlacement placement = PlacementGeometry::placementOf(window.frame, screens);
    // A frame that covers its screen's work area is a maximised window's.
    const qsizetype on = PlacementGeometry::nearestMonitor(screens, window.frame.center());
    // With a work area of 1920x1050 at 0,30, a window of exactly that frame counts as maximised,
    // and one a pixel narrower does not. The index is negative when there is no screen to compare
    // with. The workspace is set after this, because the reset would clear it.
    if (on >= 0 && window.frame == screens[on].workArea) {
        placement = {};
        placement.place = AppPlacement::Place::maximised;
    }
    // A window on all desktops has 0 here and gets no workspace.
    if (window.desktop >= 1)
        placement.workspace = window.desktop;
    return placement;
}

// The current workspace becomes a number here: with currentDesktop 3, the entry says desktop 3,
// even if the user switches before the script runs. The number is not checked against the
// desktops; the apply script does that.
QJsonObject KWinSurvey::move(const Window& window, const AppPlacement& placement) const {
    QJsonObject move;
    if (placement.workspace) {
        const int desktop = *placement.workspace == AppPlacement::currentWorkspace
                                ? currentDesktop
                                : *placement.workspace;
        move.insert(QStringLiteral("desktop"), desktop);
    }
    // An entry has either "maximise" or "frame", never both. With neither, the script leaves the
    // window's size and position alone.
    if (placement.place == AppPlacement::Place::maximised)
        move.insert(QStringLiteral("maximise"), true);
    else if (const std::optional<QRect> frame =
                 PlacementGeometry::frameFor(placement, screens, window.frame))
        move.insert(QStringLiteral("frame"), jsonOf(*frame));
    return move;
}
