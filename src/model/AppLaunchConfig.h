#pragma once

#include "LaunchAction.h"

#include <QString>

// The launch configuration of one application of a set.
struct AppLaunchConfig {
    QString bundleId;
    LaunchAction action = LaunchAction::files({});

    friend bool operator==(const AppLaunchConfig&, const AppLaunchConfig&) = default;
};

inline size_t qHash(const AppLaunchConfig& config, size_t seed = 0) {
    return qHashMulti(seed, config.bundleId, config.action);
}
