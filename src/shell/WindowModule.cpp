#include "WindowModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTextStream>

namespace WindowModule {

namespace {

// By a path relative to the binary itself (not to the link or the name it was
// started by), the same in the build tree and where it is installed.
QString modulePath() {
    const QString binary = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (binary.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(binary).absolutePath() +
                           QStringLiteral("/" VANTORELLE_WINDOW_MODULE));
}

} // namespace

int run(int& argc, char** argv) {
    const QString path = modulePath();
    if (path.isEmpty()) {
        QTextStream(stderr) << "vantorelle: cannot find the program's own folder to load the "
                               "window from\n";
        return 1;
    }
    QLibrary module(path);
    using Entry = int (*)(int*, char**);
    const auto entry = reinterpret_cast<Entry>(module.resolve(entryName));
    if (!entry) {
        QTextStream(stderr) << "vantorelle: cannot load the window: " << module.errorString()
                            << '\n';
        return 1;
    }
    return entry(&argc, argv);
}

} // namespace WindowModule
