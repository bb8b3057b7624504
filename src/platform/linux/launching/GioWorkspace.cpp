#include "platform/linux/launching/GioWorkspace.h"

#include "catalog/EntryVerdict.h"
#include "platform/linux/entries/DesktopEntries.h"
#include "platform/linux/launching/ChildReaper.h"
#include "platform/linux/launching/SandboxDetection.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/signals/DesktopSignals.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <unistd.h>

namespace {

struct ChildSetup {
    QByteArray home;
    bool enterHome;
};

// Runs in the child between fork and exec: async-signal-safe calls only.
void detachChild(gpointer data) {
    const auto* setup = static_cast<const ChildSetup*>(data);
    setsid();
    if (setup->enterHome && chdir(setup->home.constData()) != 0) {
        // Staying in the inherited folder is the only alternative.
    }
}

using SharedEntry = std::shared_ptr<GDesktopAppInfo>;
using SharedContext = std::shared_ptr<GAppLaunchContext>;

SharedEntry shared(GDesktopAppInfo* info) {
    return SharedEntry(info, GObjectUnref());
}

QString entryName(GDesktopAppInfo* info) {
    return QString::fromUtf8(g_app_info_get_name(G_APP_INFO(info)));
}

// What one start of an entry gave: its processes, or why it failed.
struct Started {
    QList<qint64> pids;
    std::optional<QString> failure;
};

// Called by GIO right after each fork, on the launching thread.
void recordProcess(GDesktopAppInfo*, GPid pid, gpointer data) {
    if (ChildReaper::available())
        ChildReaper::instance().adopt(qint64(pid));
    static_cast<Started*>(data)->pids.append(qint64(pid));
}

// Hands `items` to the entry: GIO starts one process per item for %f and %u,
// one for the whole list for %F and %U. Runs on the launching thread: it
// touches nothing but its arguments (the context's startup callbacks go to
// the main thread themselves).
Started startEntry(SharedEntry entry, QList<QUrl> items, SharedContext context, QByteArray home) {
    GDesktopAppInfo* info = entry.get();
    Started started;
    const bool takesLinks = g_app_info_supports_uris(G_APP_INFO(info));
    GList* uris = nullptr;
    QList<QByteArray> uriBytes;
    for (const QUrl& item : items) {
        // GIO would drop the link, or hand a gvfs path in its place.
        if (!item.isLocalFile() && !takesLinks) {
            started.failure = QStringLiteral("%1 takes no links and cannot be handed %2")
                                  .arg(entryName(info), item.toString());
            return started;
        }
        uriBytes.append(item.toEncoded());
    }
    for (const QByteArray& uri : uriBytes)
        uris = g_list_append(uris, const_cast<char*>(uri.constData()));

    gchar* path = g_desktop_app_info_get_string(info, "Path");
    ChildSetup setup{std::move(home), !path || !*path};
    g_free(path);
    GError* rawError = nullptr;
    // One fork, not two: GLib's intermediate process would copy this whole
    // process once more only to hand the application to init, while the
    // reaper collects it here.
    const auto reaped = ChildReaper::available() ? G_SPAWN_DO_NOT_REAP_CHILD : G_SPAWN_DEFAULT;
    const auto flags = GSpawnFlags(G_SPAWN_SEARCH_PATH | reaped | G_SPAWN_STDOUT_TO_DEV_NULL |
                                   G_SPAWN_STDERR_TO_DEV_NULL);
    const gboolean ok =
        g_desktop_app_info_launch_uris_as_manager(info, uris, context.get(), flags, &detachChild,
                                                  &setup, &recordProcess, &started, &rawError);
    g_list_free(uris);
    GErrorPtr error(rawError);
    if (!ok)
        started.failure = error ? QString::fromUtf8(error->message)
                                : QStringLiteral("%1 could not be started").arg(entryName(info));
    return started;
}

// The one thread that starts entries. GLib forks and then waits until the
// program has been executed, which a busy machine makes take milliseconds:
// never the main thread's wait. One thread keeps the launches in order and
// the shared launch context in one hand. Never destroyed: the program's end
// does not wait for it.
QThreadPool& launcher() {
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        return threads;
    }();
    return *pool;
}

// Starts the entry on the launching thread and records its processes; the
// startups it begins are ended if the launch is given up.
QCoro::Task<std::optional<QString>> launchWatched(SharedEntry info, QString desktopId,
                                                  QList<QUrl> items, LaunchedProcesses& launched,
                                                  DesktopSignals* signals,
                                                  CancellationToken cancel) {
    if (signals)
        co_await signals->ready(); // the launch context below is the desktop's
    cancel.throwIfCancelled();
    const QStringList before = signals ? signals->openStartupIds(desktopId) : QStringList();
    const SharedContext context(signals
                                    ? G_APP_LAUNCH_CONTEXT(g_object_ref(signals->launchContext()))
                                    : g_app_launch_context_new(),
                                GObjectUnref());
    auto starting = QtConcurrent::run(&launcher(), &startEntry, std::move(info), std::move(items),
                                      context, QFile::encodeName(QDir::homePath()));
    const Started started = co_await starting;
    cancel.throwIfCancelled(); // what this records into may be gone
    for (const qint64 pid : started.pids) {
        launched.add(desktopId, pid);
        if (signals)
            signals->processLaunched(desktopId, pid);
    }
    if (signals) {
        QStringList begun = signals->openStartupIds(desktopId);
        begun.removeIf([&before](const QString& id) { return before.contains(id); });
        signals->endStartupsWhenCancelled(begun, cancel);
    }
    co_return started.failure;
}

} // namespace

GioWorkspace::GioWorkspace(LaunchedProcesses& launched, DesktopSignals* signals)
    : m_launched(launched), m_signals(signals) {
    if (ChildReaper::available())
        ChildReaper::instance(); // on this, the main thread
}

std::optional<QUrl> GioWorkspace::urlForApplication(const QString& bundleId) const {
    // The winning copy decides alone: one that does not open as an
    // application hides the copies below it.
    const QString path = DesktopEntries::winningPath(bundleId);
    if (!DesktopEntries::opensAsApplication(path))
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

std::optional<QString> GioWorkspace::bundleIdentifier(const QUrl& location) const {
    if (!location.isLocalFile())
        return std::nullopt;
    const QString path = location.toLocalFile();
    const QString id = DesktopEntries::idOfPath(path);
    if (id.isEmpty() || !DesktopEntries::opensAsApplication(path))
        return std::nullopt;
    return id;
}

bool GioWorkspace::fileExists(const QString& path) const {
    return QFileInfo::exists(path);
}

bool GioWorkspace::takesLinks(const QUrl& location) const {
    // As g_app_info_supports_uris answers: the Exec line has room for links.
    const auto entry = DesktopEntries::readApplication(location.toLocalFile());
    const auto exec = entry ? entry->utf8String(EntryVerdict::desktopGroup, "Exec") : std::nullopt;
    return exec && (exec->contains("%u") || exec->contains("%U"));
}

void GioWorkspace::expectLaunch(const QUrl& location) {
    // GIO's index of the folders is made by its first load, for every later
    // one: the launch's own load then waits at most for the rest of this one.
    (void)QtConcurrent::run(
        [path = location.toLocalFile()] { DesktopEntries::loadApplication(path); });
}

QCoro::Task<std::optional<QString>> GioWorkspace::launch(QUrl location, QList<QUrl> items,
                                                         CancellationToken cancel) {
    const QString path = location.toLocalFile();
    // Named before it is awaited: GCC mishandles a temporary with captures in a co_await.
    auto loading = QtConcurrent::run(
        [path] { return shared(DesktopEntries::loadApplication(path).release()); });
    SharedEntry info = co_await loading;
    cancel.throwIfCancelled(); // this workspace may be gone
    if (!info)
        co_return QStringLiteral("%1 is not an application that can be launched").arg(path);
    co_return co_await launchWatched(std::move(info), DesktopEntries::idOfPath(path),
                                     std::move(items), m_launched, m_signals, cancel);
}

QCoro::Task<std::optional<QString>> GioWorkspace::openWithDefaultHandler(QUrl url,
                                                                         CancellationToken cancel) {
    const QByteArray uri = url.toEncoded();
    if (!SandboxDetection::isSandboxed()) {
        // Launched like any other application, detached from this process. The
        // lookup reads the MIME associations and, at GIO's first use, indexes
        // every application folder: it runs on a worker.
        auto finding = QtConcurrent::run([url, uri] {
            GObjectPtr<GAppInfo> handler;
            if (url.isLocalFile()) {
                GObjectPtr<GFile> file(g_file_new_for_uri(uri.constData()));
                handler.reset(g_file_query_default_handler(file.get(), nullptr, nullptr));
            } else {
                const QByteArray scheme = url.scheme().toUtf8();
                handler.reset(g_app_info_get_default_for_uri_scheme(scheme.constData()));
            }
            if (!handler || !G_IS_DESKTOP_APP_INFO(handler.get()))
                return SharedEntry();
            return shared(G_DESKTOP_APP_INFO(handler.release()));
        });
        SharedEntry info = co_await finding;
        cancel.throwIfCancelled(); // this workspace may be gone
        if (info) {
            const char* file = g_desktop_app_info_get_filename(info.get());
            const QString id = file ? DesktopEntries::idOfPath(QFile::decodeName(file)) : QString();
            QList<QUrl> items{url}; // named: GCC cannot keep a braced list in a coroutine frame
            co_return co_await launchWatched(std::move(info), id, std::move(items), m_launched,
                                             m_signals, cancel);
        }
    }
    // Inside a sandbox this goes through the portal.
    GError* rawError = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri(uri.constData(), nullptr, &rawError);
    GErrorPtr error(rawError);
    if (!ok)
        co_return error ? QString::fromUtf8(error->message)
                        : QStringLiteral("No application opens %1").arg(url.toString());
    co_return std::nullopt;
}
