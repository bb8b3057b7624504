/*
 * Finds the window module's path, loads the library and calls its entry in this process; a failure
 * before that call prints its reason and returns 1.
 */
#include "WindowModule.h"

#include "ModulePath.h"

#include <QLibrary>
#include <QTextStream>

namespace WindowModule {

int run(int& argc, char** argv) {
    const QString path = ModulePath::of(QStringLiteral(VANTORELLE_WINDOW_MODULE));
    if (path.isEmpty()) {
        QTextStream(stderr) << "vantorelle: cannot find the program's own folder to load the "
                               "window from\n";
        return 1;
    }
    QLibrary module(path);
    using Entry = int (*)(int*, char**);
    // resolve() loads the library first, so this one pointer is null both for a failed load and
    // for a missing symbol.
    const auto entry = reinterpret_cast<Entry>(module.resolve(entryName));
    if (!entry) {
        QTextStream(stderr) << "vantorelle: cannot load the window: " << module.errorString()
                            << '\n';
        return 1;
    }
    return entry(&argc, argv);
}

} // namespace WindowModule
