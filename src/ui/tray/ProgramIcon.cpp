/*
 * Registers the icon's resources, outside any namespace as Q_INIT_RESOURCE requires, then loads
 * it.
 */
#include "ProgramIcon.h"

static void initProgramIconResources() {
    Q_INIT_RESOURCE(program_icon);
}

namespace ProgramIcon {

QIcon icon() {
    initProgramIconResources();
    return QIcon(QStringLiteral(":/program/com.trovendale.Vantorelle.svg"));
}

} // namespace ProgramIcon
