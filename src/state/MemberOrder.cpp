/*
 * Puts a set's applications in order: only the alphabetical choice sorts, by the names the
 * catalogue gives, and any other choice returns the stored list as it is.
 */
#include "MemberOrder.h"

#include <QHash>
#include <algorithm>

namespace MemberOrder {

bool codePointLess(const QString& a, const QString& b) {
    return a.toUcs4() < b.toUcs4();
}

QStringList ordered(const AppSet& set, const QList<AppInfo>& catalogue) {
    QStringList order = set.applications;
    if (set.launchOrder != AppSet::LaunchOrder::alphabetical)
        return order;
    const QSet<QString> wanted(order.begin(), order.end());
    QHash<QString, QString> names; // the first catalogue entry of an ID is the one meant
    for (const AppInfo& app : catalogue) {
        if (wanted.contains(app.bundleIdentifier) && !names.contains(app.bundleIdentifier))
            names.insert(app.bundleIdentifier, app.name.normalized(QString::NormalizationForm_C));
    }
    // An ID with an entry in names is installed and goes first; then the names decide, and between
    // equal names the IDs. That last step matters because std::sort is not stable.
    std::sort(order.begin(), order.end(), [&names](const QString& a, const QString& b) {
        const auto nameA = names.constFind(a), nameB = names.constFind(b);
        const bool installedA = nameA != names.constEnd(), installedB = nameB != names.constEnd();
        if (installedA != installedB)
            return installedA;
        if (installedA && *nameA != *nameB)
            return codePointLess(*nameA, *nameB);
        return codePointLess(a, b);
    });
    return order;
}

} // namespace MemberOrder
