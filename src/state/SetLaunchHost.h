#pragma once

#include "TrovendaleError.h"
#include "model/AppInfo.h"
#include "model/AppSet.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class Clock;
class WindowPlacer;
class WorkspaceHelper;

// What a set's launch sequence sees of the program: the set as it is now,
// the names of its applications, the launch stamp, where failures go, and the
// services that launch and place.
class SetLaunchHost {
public:
    virtual ~SetLaunchHost() = default;

    virtual std::optional<AppSet> currentSet(const QUuid& id) const = 0;
    // The installed applications among these IDs.
    virtual QList<AppInfo> installedAppsAmong(const QStringList& bundleIds) const = 0;
    // Sets the set's lastLaunchDate and saves; false when it was not stamped.
    virtual QCoro::Task<bool> stampLaunch(QUuid id) = 0;
    // A failure the user is told of; the sequence goes on.
    virtual void report(TrovendaleError error) = 0;
    virtual WorkspaceHelper* workspace() const = 0; // none: nothing can be launched
    virtual WindowPlacer* placer() const = 0;       // none: windows stay where they open
    virtual Clock& clock() const = 0;
};
