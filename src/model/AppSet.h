#pragma once

#include "AppLaunchConfig.h"
#include "SetArrangement.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <optional>

// A named group of applications launched together.
struct AppSet {
    enum class LaunchOrder { alphabetical, manual, mostRecent };

    // A newly created set: fresh id, created now, alphabetical, never launched.
    static AppSet create(QString name, QStringList applications, QDateTime now,
                         QList<AppLaunchConfig> launchConfigs = {});

    QUuid id;
    QString name;
    QStringList applications;
    LaunchOrder launchOrder = LaunchOrder::alphabetical;
    std::optional<bool> isExpanded; // beside launchOrder, in what would be padding
    // The stored text of an order this version does not know (a newer
    // version's), read as alphabetical and written back as it was until the
    // user chooses the set's order.
    std::optional<QString> storedLaunchOrder;
    std::optional<QDateTime> lastLaunchDate;
    QDateTime creationDate;
    QList<AppLaunchConfig> launchConfigs;
    SetArrangement arrangement; // stored only where not empty

    friend bool operator==(const AppSet&, const AppSet&) = default;
};

size_t qHash(const AppSet& set, size_t seed = 0);

QString launchOrderText(AppSet::LaunchOrder order);
std::optional<AppSet::LaunchOrder> launchOrderFromText(const QString& text);
