#include "MenuBarSets.h"

#include <algorithm>
#include <limits>

namespace {
// The set's last launch; never launched is earlier than every launch.
qint64 launchKey(const AppSet& set) {
    return set.lastLaunchDate ? set.lastLaunchDate->toMSecsSinceEpoch()
                              : std::numeric_limits<qint64>::min();
}

// Code points, not UTF-16 units: those order characters beyond U+FFFF
// before U+E000..U+FFFF.
QList<uint> nameKey(const AppSet& set) {
    return set.name.normalized(QString::NormalizationForm_C).toUcs4();
}
} // namespace

MenuBarSets MenuBarSets::of(const QList<AppSet>& sets) {
    MenuBarSets result;
    result.recent = sets;
    std::stable_sort(result.recent.begin(), result.recent.end(),
                     [](const AppSet& a, const AppSet& b) { return launchKey(a) > launchKey(b); });
    if (result.recent.size() > recentCount)
        result.recent.resize(recentCount);

    QList<std::pair<QList<uint>, AppSet>> keyed;
    keyed.reserve(sets.size());
    for (const AppSet& set : sets)
        keyed.append({nameKey(set), set});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    result.byName.reserve(keyed.size());
    for (auto& [key, set] : keyed)
        result.byName.append(std::move(set));
    return result;
}
