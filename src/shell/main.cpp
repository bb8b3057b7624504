#include "CommandLine.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantorelle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTORELLE_VERSION));
    QCoreApplication::setOrganizationDomain(QStringLiteral("trovendale.com"));

    const QStringList arguments = QCoreApplication::arguments();
    if (!CommandLine::wantsCommandLine(arguments)) {
        // The window is not part of this build yet.
        QTextStream(stderr) << CommandLine::usage();
        return 2;
    }
    return QCoro::waitFor(CommandLine::run(arguments));
}
