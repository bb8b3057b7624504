#include "DesktopModule.h"

#include "ModulePath.h"

#include <QLibrary>
#include <QTextStream>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <latch>
#include <memory>

namespace {

// The dynamic loader holds its TLS lock while it maps and relocates the
// module's libraries (milliseconds), and every new thread's start takes that
// lock: the workers a command starts meanwhile (the /proc reading, GIO's load
// of the entry and what awaits them) are made before, and wait idle in the pool.
// Each holds its thread until all have started, so that they are distinct
// threads; one the pool cannot give at once is not waited for.
void makeWorkersBeforeLoading(QThreadPool& pool) {
    constexpr int workers = 4;
    const auto allStarted = std::make_shared<std::latch>(workers);
    for (int i = 0; i < workers; ++i) {
        if (!pool.tryStart([allStarted] { allStarted->arrive_and_wait(); }))
            allStarted->count_down();
    }
}

} // namespace

namespace DesktopModule {

QFuture<DesktopServices*> load() {
    makeWorkersBeforeLoading(*QThreadPool::globalInstance());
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
