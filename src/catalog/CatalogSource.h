#pragma once

#include "model/AppInfo.h"

#include <QList>
#include <QStringList>

// Finds the installed applications. The scan runs to completion on the
// calling thread; records come back in no particular order, one per
// application identifier.
class CatalogSource {
public:
    virtual ~CatalogSource() = default;
    virtual QList<AppInfo> scanInstalledApps() = 0;
    // The installed applications of these IDs, each as a scan would give it,
    // found without one: only the entries of these IDs are looked up and read.
    virtual QList<AppInfo> installedApps(const QStringList& bundleIds) = 0;
    // The folders whose changes call for a rescan.
    virtual QStringList watchedFolders() const = 0;
};
