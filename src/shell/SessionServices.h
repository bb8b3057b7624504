#pragma once

#include "DesktopServices.h"

#include <QFuture>

// The desktop's parts over this session's bus and display.
class SessionServices final : public DesktopServices {
public:
    static SessionServices& instance();
    // For a composition that links these parts: there at once.
    static QFuture<DesktopServices*> linked();

    std::unique_ptr<DesktopSignals> signals(Clock& clock) override;
    std::unique_ptr<WindowPlacer> placer(WindowOwners& owners, Clock& clock) override;
    std::unique_ptr<DesktopNotifier> notifier() override;
};
