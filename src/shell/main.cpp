#include "CommandLine.h"
#include "WindowArguments.h"
#include "WindowEntry.h"

#include <QApplication>
#include <QCoroTask>

namespace {
void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("vantorelle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTORELLE_VERSION));
    QCoreApplication::setOrganizationDomain(QStringLiteral("trovendale.com"));
}
} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::optional<InstanceRequest> windowRequest = WindowArguments::parse(arguments);
    // The subcommands need no display: the window's QApplication is made only
    // when the window is wanted.
    if (!windowRequest) {
        QCoreApplication app(argc, argv);
        nameApplication();
        return QCoro::waitFor(CommandLine::run(QCoreApplication::arguments()));
    }
    if (!WindowEntry::hasDisplay()) {
        QCoreApplication app(argc, argv);
        nameApplication();
        return WindowEntry::handOverWithoutDisplay(*windowRequest);
    }
    QApplication app(argc, argv);
    nameApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("com.trovendale.Vantorelle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantorelle"));
    return WindowEntry::run(*windowRequest);
}
