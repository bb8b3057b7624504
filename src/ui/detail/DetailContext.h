#pragma once

#include "model/AppInfo.h"

#include <functional>

class AppCatalogModel;
class AppIconCache;
class FileViewer;
class LaunchConfigRules;
class UndoManager;

// What a set's detail pane works with beside the view model: the window's
// shared catalogue model and icons, and the desktop services it calls.
struct DetailContext {
    UndoManager* undoManager = nullptr;
    AppCatalogModel& catalog;
    AppIconCache& icons;
    FileViewer* fileViewer = nullptr; // none: applications cannot be revealed
    // Whether an application takes a launch configuration at all (none: no
    // application shows the configuration symbol).
    std::function<bool(const AppInfo&)> acceptsConfiguration;
    LaunchConfigRules* rules = nullptr; // none: no launch-configuration sheet
};

// The desktop services of the detail panes, given by the composition root.
struct DetailServices {
    FileViewer* fileViewer = nullptr;
    std::function<bool(const AppInfo&)> acceptsConfiguration;
    LaunchConfigRules* rules = nullptr;
};
