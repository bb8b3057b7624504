#include "MenuBarSets.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace {
// The set's last launch; never launched is earlier than every launch.
qint64 launchKey(const AppSet& set) {
    return set.lastLaunchDate ? set.lastLaunchDate->toMSecsSinceEpoch()
                              : std::numeric_limits<qint64>::min();
}

// A name as compared: after canonical composition, by code point. Without
// surrogates UTF-16 units order as code points do, and the text is compared
// as it is; with them, as code points, since units order characters beyond
// U+FFFF before U+E000..U+FFFF.
struct NameKey {
    QString text;
    QList<uint> codePoints; // only when the text holds surrogates

    explicit NameKey(const QString& name) : text(name.normalized(QString::NormalizationForm_C)) {
        const bool surrogates =
            std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isSurrogate(); });
        if (surrogates)
            codePoints = text.toUcs4();
    }
    bool operator<(const NameKey& other) const {
        if (codePoints.isEmpty() && other.codePoints.isEmpty())
            return QStringView(text).compare(other.text, Qt::CaseSensitive) < 0;
        return (codePoints.isEmpty() ? text.toUcs4() : codePoints) <
               (other.codePoints.isEmpty() ? other.text.toUcs4() : other.codePoints);
    }
};
} // namespace

MenuBarSets MenuBarSets::of(const QList<AppSet>& sets) {
    MenuBarSets result;
    // The first few of a stable sort by launch, newest first, kept as they come.
    for (const AppSet& set : sets) {
        const qint64 key = launchKey(set);
        qsizetype at = result.recent.size();
        while (at > 0 && launchKey(result.recent.at(at - 1)) < key)
            --at;
        if (at < recentCount) {
            result.recent.insert(at, set);
            if (result.recent.size() > recentCount)
                result.recent.removeLast();
        }
    }

    // Positions are sorted, not the sets: each is copied once, into its place.
    std::vector<NameKey> keys;
    keys.reserve(size_t(sets.size()));
    for (const AppSet& set : sets)
        keys.emplace_back(set.name);
    std::vector<qsizetype> order(size_t(sets.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)] < keys[size_t(b)];
    });
    result.byName.reserve(sets.size());
    for (const qsizetype position : order)
        result.byName.append(sets.at(position));
    return result;
}
