#include "DesktopModule.h"

#include "ModulePath.h"

#include <QLibrary>
#include <QTextStream>
#include <QtConcurrent/QtConcurrentRun>

namespace DesktopModule {

QFuture<DesktopServices*> load() {
    return QtConcurrent::run([]() -> DesktopServices* {
        const QString path = ModulePath::of(QStringLiteral(VANTORELLE_DESKTOP_MODULE));
        QLibrary module(path); // stays loaded: nothing unloads it
        using Entry = DesktopServices* (*)();
        const auto entry = reinterpret_cast<Entry>(module.resolve(entryName));
        if (!entry) {
            QTextStream(stderr) << "vantorelle: warning: without the desktop's signals: "
                                << (path.isEmpty() ? QStringLiteral("no program folder")
                                                   : module.errorString())
                                << '\n';
            return nullptr;
        }
        return entry();
    });
}

} // namespace DesktopModule
