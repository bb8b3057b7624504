// The desktop's module: the parts that speak to the session, for the
// commands, which load it once they have started.

#include "SessionServices.h"

#include <QtGlobal>

// The binary resolves it by this name (DesktopModule::entryName).
extern "C" Q_DECL_EXPORT DesktopServices* vantorelle_desktop_services() {
    return &SessionServices::instance();
}
