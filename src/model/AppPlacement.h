#pragma once

#include <QRect>
#include <QString>
#include <optional>

// Where the windows of one application of a set go once it is launched.
struct AppPlacement {
    // The place on screen, relative to a monitor's work area so that a
    // changed resolution or a missing monitor still gives a sensible place.
    enum class Place { none, maximised, leftHalf, rightHalf, rect };
    // `workspace` when the windows go to whichever workspace is current at launch.
    static constexpr int currentWorkspace = 0;

    QString bundleId;
    // Numbered from 1 as desktops show them, or currentWorkspace; none: any
    // workspace, the windows stay where the desktop opens them.
    std::optional<int> workspace;
    // The workspace's name when the desktop named it as it was chosen (sway
    // and i3 move by name; the others show it).
    QString workspaceName;
    Place place = Place::none;
    QRect rect;      // Place::rect: relative to the top left of the monitor's work area
    QString monitor; // Place::rect: the monitor's output name; empty: the primary one

    friend bool operator==(const AppPlacement&, const AppPlacement&) = default;
};

inline size_t qHash(const AppPlacement& placement, size_t seed = 0) {
    return qHashMulti(seed, placement.bundleId, placement.workspace.value_or(-1),
                      placement.workspaceName, int(placement.place), placement.rect.x(),
                      placement.rect.y(), placement.rect.width(), placement.rect.height(),
                      placement.monitor);
}
