// The window's module: the program without a subcommand, from the window's
// arguments to the end of its event loop, in the process that loaded it.

#include "ProgramNames.h"
#include "WindowArguments.h"
#include "WindowEntry.h"

#include <QApplication>

// The binary calls it by this name (WindowModule::entryName).
extern "C" Q_DECL_EXPORT int vantorelle_window_main(int* argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < *argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::optional<InstanceRequest> request = WindowArguments::parse(arguments);
    if (!request)
        return 2; // the binary loads the module only for the window's arguments
    if (!WindowEntry::hasDisplay()) {
        QCoreApplication app(*argc, argv);
        ProgramNames::apply();
        return WindowEntry::handOverWithoutDisplay(*request);
    }
    QApplication app(*argc, argv);
    ProgramNames::apply();
    QGuiApplication::setDesktopFileName(QStringLiteral("com.trovendale.Vantorelle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantorelle"));
    return WindowEntry::run(*request);
}
