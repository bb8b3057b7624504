/*
 * Gives QCoreApplication the program's name, version and organization domain, the version from the
 * VANTORELLE_VERSION macro at build time.
 */
#include "ProgramNames.h"

#include <QCoreApplication>

namespace ProgramNames {

void apply() {
    QCoreApplication::setApplicationName(QStringLiteral("vantorelle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTORELLE_VERSION));
    QCoreApplication::setOrganizationDomain(QStringLiteral("trovendale.com"));
}

} // namespace ProgramNames
