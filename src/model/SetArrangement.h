#pragma once

#include "AppPlacement.h"

#include <QList>

// How a set arranges the desktop: where its applications' windows go, and
// whether the set has an entry in the desktop's application menu. Stored
// only where it says something, so a set without it keeps its stored form.
struct SetArrangement {
    QList<AppPlacement> placements;
    bool switchToFirstWorkspace = false; // after launching, show the first placed workspace
    bool inApplicationsMenu = false;

    bool isEmpty() const {
        return placements.isEmpty() && !switchToFirstWorkspace && !inApplicationsMenu;
    }
    // The placement of this application, if it has one.
    const AppPlacement* placementOf(const QString& bundleId) const {
        for (const AppPlacement& placement : placements) {
            if (placement.bundleId == bundleId)
                return &placement;
        }
        return nullptr;
    }

    friend bool operator==(const SetArrangement&, const SetArrangement&) = default;
};

inline size_t qHash(const SetArrangement& arrangement, size_t seed = 0) {
    return qHashMulti(seed,
                      qHashRange(arrangement.placements.begin(), arrangement.placements.end()),
                      arrangement.switchToFirstWorkspace, arrangement.inApplicationsMenu);
}
