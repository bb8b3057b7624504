/*
 * Runs scripts inside KWin over the session bus and turns their calls back into results that can
 * be awaited. start() makes a token and registers a waiter under it, load() writes the script, has
 * KWin load and start it, and report() fills the waiter and wakes start(). run() unloads the
 * script right after that, while startWatching() keeps it in m_watcher, and its later reports
 * become appeared(). The token is both the waiter's key and the name KWin knows the script by, so
 * the two have to stay the same.
 */
#include "platform/linux/placing/kwin/KWinScripting.h"

#include "platform/Clock.h"
#include "platform/LogChannel.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <qcorodbuspendingcall.h>

namespace {
const QString kwinService = QStringLiteral("org.kde.KWin");
const QString scriptingPath = QStringLiteral("/Scripting");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");

} // namespace

// Destroying this removes the file but leaves the script in KWin; only an unloadScript call with
// the name takes it out there.
struct KWinScripting::Loaded {
    QString name; // the plugin name it was loaded under
    std::unique_ptr<QTemporaryFile> file;
};

// Only scriptable slots are exported, which here is report(). If the path cannot be registered,
// m_registered stays false and load() gives up at once, since no report could arrive.
KWinScripting::KWinScripting(QDBusConnection bus, Clock& clock) : m_bus(bus), m_clock(clock) {
    m_registered = m_bus.registerObject(QLatin1String(objectPath), this,
                                        QDBusConnection::ExportScriptableSlots);
}

KWinScripting::~KWinScripting() {
    // Sent without waiting: nothing here waits for KWin any longer.
    if (m_watcher) {
        QDBusMessage unloading = QDBusMessage::createMethodCall(
            kwinService, scriptingPath, scriptingInterface, QStringLiteral("unloadScript"));
        unloading << m_watcher->name;
        m_bus.send(unloading);
    }
    // The waiters live inside start() calls that are still suspended. The list is copied and the
    // hash cleared first, so the loop stays valid even if a cancel resumes a call that removes its
    // own entry.
    const QList<Waiter*> waiting = m_waiting.values();
    m_waiting.clear();
    for (Waiter* waiter : waiting)
        waiter->done.cancel();
    if (m_registered)
        m_bus.unregisterObject(QLatin1String(objectPath));
}

// Gives the unique bus name (of the form ":1.42") behind KWin's well-known one, because incoming
// messages name their sender that way. None when nobody owns the well-known name.
QCoro::Task<std::optional<QString>> KWinScripting::ownerOfKWin() {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    QDBusMessage asking = call;
    asking << kwinService;
    const QDBusPendingReply<QString> owner = co_await m_bus.asyncCall(asking);
    if (owner.isError())
        co_return std::nullopt;
    co_return owner.value();
}

// Gives the script only if KWin accepted both the loading and the starting, otherwise null. After
// the owner is known, cancelling is no longer looked at: a script that KWin has taken is then
// either handed to the caller, who has to unload it, or unloaded here.
QCoro::Task<std::unique_ptr<KWinScripting::Loaded>> KWinScripting::load(KWinScript::Kind kind,
                                                                        QJsonObject values,
                                                                        QString token,
                                                                        CancellationToken cancel) {
    if (!m_registered || !m_bus.isConnected())
        co_return std::unique_ptr<Loaded>{};
    const std::optional<QString> owner = co_await ownerOfKWin();
    if (!owner || cancel.isCancelled())
        co_return std::unique_ptr<Loaded>{};
    // Set before the script can run, because report() drops calls from any other sender. It is
    // asked for again with each script, so a restarted KWin is known by its new name.
    m_kwin = *owner;
    auto loaded = std::make_unique<Loaded>();
    loaded->name = token;
    // Readable by this user alone, and gone once the script is unloaded.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    loaded->file = std::make_unique<QTemporaryFile>(
        QDir(folder).filePath(QStringLiteral("vantorelle-kwin-XXXXXX.js")));
    // The interface named here has to match the D-Bus Interface in the class's Q_CLASSINFO, or the
    // script's call would not reach report().
    const QString text = KWinScript::text(kind, token,
                                          {m_bus.baseService(), QLatin1String(objectPath),
                                           QStringLiteral("com.trovendale.Vantorelle.KWinScripts")},
                                          values);
    // The folder is checked first, as an empty one would put the file in the working directory.
    // The flush is needed because KWin opens the file by its name and would not see what is still
    // in this process's buffer.
    if (folder.isEmpty() || !loaded->file->open() || loaded->file->write(text.toUtf8()) < 0 ||
        !loaded->file->flush()) {
        qCInfo(trovendaleLog).noquote()
            << QStringLiteral("Cannot write a script for KWin in the runtime folder %1")
                   .arg(folder);
        co_return std::unique_ptr<Loaded>{};
    }
    QDBusMessage loading = QDBusMessage::createMethodCall(
        kwinService, scriptingPath, scriptingInterface, QStringLiteral("loadScript"));
    loading << loaded->file->fileName() << token;
    const QDBusPendingReply<int> id = co_await m_bus.asyncCall(loading);
    // A negative ID is a refusal just as an error reply is; 0 is a valid ID.
    if (id.isError() || id.value() < 0) {
        qCInfo(trovendaleLog).noquote()
            << QStringLiteral("KWin did not load a script: %1")
                   .arg(id.isError() ? id.error().message() : QStringLiteral("refused"));
        co_return std::unique_ptr<Loaded>{};
    }
    // Runs what is loaded and not yet running. Not the script's own object
    // (/ID on KWin 5, /Scripting/ScriptID on KWin 6): KWin 5 numbers scripts
    // by their count, so an ID comes again while an older script still runs.
    const QDBusMessage starting = QDBusMessage::createMethodCall(
        kwinService, scriptingPath, scriptingInterface, QStringLiteral("start"));
    const QDBusPendingReply<> started = co_await m_bus.asyncCall(starting);
    if (!started.isError())
        co_return loaded;
    qCInfo(trovendaleLog).noquote() << QStringLiteral("KWin did not run the script it loaded: %1")
                                           .arg(started.error().message());
    // Left loaded, the script would be run by the next start call, when nobody waits for its
    // report any more.
    co_await unload(std::move(loaded));
    co_return std::unique_ptr<Loaded>{};
}

// Accepts null, so callers can pass on whatever start() gave them. The parameter keeps the file in
// being until KWin has replied; whether that reply is an error makes no difference.
QCoro::Task<> KWinScripting::unload(std::unique_ptr<Loaded> script) {
    if (!script)
        co_return;
    QDBusMessage unloading = QDBusMessage::createMethodCall(
        kwinService, scriptingPath, scriptingInterface, QStringLiteral("unloadScript"));
    unloading << script->name;
    // Its file goes once KWin has let the script go (this may be gone by then).
    co_await m_bus.asyncCall(unloading);
}

QCoro::Task<KWinScripting::Started> KWinScripting::start(KWinScript::Kind kind, QJsonObject values,
                                                         CancellationToken cancel) {
    // In process 4321 the third script gets "vantorelle-4321-3". The counter only goes up, so a
    // late report from an earlier script finds no waiter of a newer one.
    const QString token =
        QStringLiteral("vantorelle-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_scripts);
    // Registered before loading, because the report can come in while load() still awaits the
    // reply to its start call. The hash holds a plain pointer into this coroutine, so the entry
    // has to be removed before it ends.
    Waiter waiter;
    m_waiting.insert(token, &waiter);
    Started started;
    started.script = co_await load(kind, values, token, cancel);
    if (started.script && !waiter.payload && !cancel.isCancelled()) {
        const CancellationToken::Registration given =
            cancel.onCancel([&waiter] { waiter.done.cancel(); });
        // The sleep is the wait for the report, with answerLimit as its timeout. A report and the
        // caller's cancelling both end it early through waiter.done; the error is swallowed
        // because the payload and `cancel` tell afterwards which it was.
        try {
            co_await m_clock.sleep(answerLimit, waiter.done.token());
        } catch (const CancellationError&) {
        }
    }
    m_waiting.remove(token);
    if (started.script && !waiter.payload && !cancel.isCancelled())
        qCInfo(trovendaleLog).noquote() << QStringLiteral("KWin's script did not report back");
    // An empty payload is still an answer: "applied", "watching" and "shown" send one, and only a
    // missing payload means silence.
    started.report = waiter.payload;
    co_return started;
}

// Unloads before it returns, with or without a report, so a script that stayed silent does not
// remain in KWin.
QCoro::Task<std::optional<QString>> KWinScripting::run(KWinScript::Kind kind, QJsonObject values,
                                                       CancellationToken cancel) {
    Started started = co_await start(kind, values, cancel);
    co_await unload(std::move(started.script));
    co_return started.report;
}

QCoro::Task<bool> KWinScripting::startWatching(CancellationToken cancel) {
    // A call made while another is still starting the watch does not load a second script.
    if (m_watcher || m_startingWatch)
        co_return true;
    m_startingWatch = true;
    Started started = co_await start(KWinScript::Kind::watch, {}, cancel);
    m_startingWatch = false;
    if (!started.report || cancel.isCancelled()) {
        co_await unload(std::move(started.script));
        co_return false;
    }
    // From here on report() passes this script's windows on, as it compares their token with
    // m_watcher's name.
    m_watcher = std::move(started.script);
    co_return true;
}

// The move empties m_watcher at once, so a new watch can begin under its own name before KWin has
// answered. Without a watcher this does nothing.
QCoro::Task<> KWinScripting::stopWatching() {
    co_await unload(std::move(m_watcher));
}

void KWinScripting::report(const QString& token, const QString& kind, const QString& payload) {
    // Only KWin runs the scripts that were given the token.
    if (!calledFromDBus() || message().service() != m_kwin)
        return;
    // A watching script reports any number of times, so these go out as signals and not to a
    // waiter, which takes a single answer.
    if (kind == QLatin1String("appeared")) {
        if (m_watcher && token == m_watcher->name)
            Q_EMIT appeared(payload.toLongLong());
        return;
    }
    // No waiter means that start() has already given up or finished. A second report is dropped,
    // so the first payload stands.
    Waiter* waiter = m_waiting.value(token);
    if (!waiter || waiter->payload)
        return;
    // The payload is stored before the wake-up, since the woken start() reads it to tell an answer
    // from a timeout.
    waiter->payload = payload;
    waiter->done.cancel();
}
