#include "CommandLine.h"
#include "ProgramNames.h"
#include "WindowArguments.h"
#include "WindowModule.h"

#include <QCoreApplication>
#include <QCoroTask>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // The subcommands need no display and none of the window's libraries: the
    // window's module, and with it the QApplication, are loaded only when the
    // window is wanted.
    if (!WindowArguments::parse(arguments)) {
        QCoreApplication app(argc, argv);
        ProgramNames::apply();
        return QCoro::waitFor(CommandLine::run(QCoreApplication::arguments()));
    }
    return WindowModule::run(argc, argv);
}
