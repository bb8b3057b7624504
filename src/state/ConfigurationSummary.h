#pragma once

#include "model/AppInfo.h"
#include "model/LaunchAction.h"

#include <QString>
#include <optional>

// The one-line account of what an application is handed at launch, as the
// set's detail pane shows it under the application's name.
struct ConfigurationSummary {
    QString symbol;
    QString text;

    friend bool operator==(const ConfigurationSummary&, const ConfigurationSummary&) = default;
};

// None when there is nothing to tell: no items, or links for a calculator or
// utility (whose links are not worth a line).
std::optional<ConfigurationSummary> configurationSummary(const AppInfo& app,
                                                         const LaunchAction& action);
