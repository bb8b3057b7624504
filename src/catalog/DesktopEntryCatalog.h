#pragma once

#include "CatalogSource.h"
#include "DesktopContext.h"

#include <QProcessEnvironment>
#include <memory>

// The installed applications: the desktop entries of the application folders
// and their subfolders ("wine/Programs/Notepad.desktop" is the ID
// "wine-Programs-Notepad"). For each desktop file ID the copy in the folder that
// comes first wins and alone decides, so a user's copy with Hidden=true hides
// the application. Entries that do not open as applications, and helpers,
// plug-ins and agents (".helper", ".plugin", ".agent" in the ID), are left out.
class DesktopEntryCatalog final : public CatalogSource {
public:
    DesktopEntryCatalog(QStringList foldersInPrecedenceOrder, DesktopContext context);
    static std::unique_ptr<DesktopEntryCatalog> forEnvironment(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    QList<AppInfo> scanInstalledApps() override;
    QList<AppInfo> installedApps(const QStringList& bundleIds) override;
    QStringList watchedFolders() const override { return m_folders; }

    // Whether the catalogue leaves an application with this ID out.
    static bool isSkippedIdentifier(const QString& bundleIdentifier);

private:
    QStringList m_folders;
    DesktopContext m_context;
};
