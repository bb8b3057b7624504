#pragma once

#include "workspace/WindowPlacer.h"

class LoadedDesktop;

// The session's placer as it arrives: placing asked for before waits for
// it; where none arrives, nothing is placed and no window is found.
class DeferredWindowPlacer final : public WindowPlacer {
public:
    explicit DeferredWindowPlacer(LoadedDesktop& desktop);

    void place(QString bundleId, AppPlacement placement) override;
    QCoro::Task<> settled() override;
    QCoro::Task<std::optional<AppPlacement>> currentPlacement(QString bundleId) override;
    QCoro::Task<QList<OpenWindow>> openWindows(bool allWorkspaces) override;
    void showWorkspace(int number) override;
    QCoro::Task<QStringList> workspaceNames() override;
    QCoro::Task<QList<MonitorArea>> monitors() override;

private:
    QCoro::Task<> placeOnArrival(QString bundleId, AppPlacement placement);
    QCoro::Task<> showOnArrival(int number);
    WindowPlacer* placer() const;

    LoadedDesktop& m_desktop;
};
