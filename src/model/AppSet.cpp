/*
 * Builds new sets, hashes them and converts a launch order to and from its stored text. Reading
 * tries the written name of each order in turn, so both directions share the names in the switch.
 */
#include "AppSet.h"

AppSet AppSet::create(QString name, QStringList applications, QDateTime now,
                      QList<AppLaunchConfig> launchConfigs) {
    AppSet set;
    set.id = QUuid::createUuid();
    set.name = std::move(name);
    set.applications = std::move(applications);
    set.creationDate = std::move(now);
    set.launchConfigs = std::move(launchConfigs);
    return set;
}

size_t qHash(const AppSet& set, size_t seed) {
    // An absent launch date or expansion flag hashes as -1. A launch 1 ms before the epoch gives
    // the same hash, which equality then tells apart.
    const auto lastLaunch = set.lastLaunchDate ? set.lastLaunchDate->toMSecsSinceEpoch() : -1;
    const int expanded = set.isExpanded ? int(*set.isExpanded) : -1;
    return qHashMulti(seed, set.id, set.name, set.applications, static_cast<int>(set.launchOrder),
                      set.storedLaunchOrder.value_or(QString()), lastLaunch,
                      set.creationDate.toMSecsSinceEpoch(), expanded,
                      qHashRange(set.launchConfigs.begin(), set.launchConfigs.end()),
                      qHash(set.arrangement));
}

QString launchOrderText(AppSet::LaunchOrder order) {
    switch (order) {
    case AppSet::LaunchOrder::alphabetical:
        return QStringLiteral("alphabetical");
    case AppSet::LaunchOrder::manual:
        return QStringLiteral("manual");
    case AppSet::LaunchOrder::mostRecent:
        return QStringLiteral("mostRecent");
    }
    return {};
}

std::optional<AppSet::LaunchOrder> launchOrderFromText(const QString& text) {
    // An order added to the enum must join this list as well as the switch, or its text is written
    // but reads back as none.
    for (auto order : {AppSet::LaunchOrder::alphabetical, AppSet::LaunchOrder::manual,
                       AppSet::LaunchOrder::mostRecent}) {
        if (launchOrderText(order) == text)
            return order;
    }
    return std::nullopt;
}
