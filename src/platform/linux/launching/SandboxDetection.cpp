/*
 * Takes the process as sandboxed when /.flatpak-info exists or SNAP is set, even to an empty
 * value.
 */
#include "platform/linux/launching/SandboxDetection.h"

#include <QFileInfo>
#include <QtGlobal>

namespace SandboxDetection {
bool isSandboxed() {
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}
} // namespace SandboxDetection
