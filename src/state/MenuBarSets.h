#pragma once

#include "model/AppSet.h"

#include <QList>

// The sets the tray menu lists: the recently launched ones and all of them by name.
struct MenuBarSets {
    static constexpr int recentCount = 5;

    // From the sets in the view model's order.
    static MenuBarSets of(const QList<AppSet>& sets);

    // Newest launch first, at most five; sets never launched count as
    // launched long ago and fill the places left, in their given order.
    QList<AppSet> recent;
    // By name: code points compared after canonical composition, so
    // "Alpha" < "alpha" < "beta" whatever the locale.
    QList<AppSet> byName;
};
