/*
 * Derives a GObject type from GAppLaunchContext so that GIO's launch callbacks reach the startup
 * sequences. GIO asks startupNotifyId for an ID; the request is carried to the thread of the
 * sequences, and a failed launch later comes back through launchFailed to end its sequence. The
 * activation token is held twice, in the Instance and in the context's environment, and dropToken
 * clears both together.
 */
#include "platform/linux/startup/StartupLaunchContext.h"

#include "platform/linux/startup/StartupSequences.h"

#include <QSemaphore>
#include <QString>
#include <QThread>
#include <gio/gdesktopappinfo.h>
#include <memory>

namespace {

// GObject allocates this by size and runs no C++ constructors or destructors, so the string is
// held by pointer and managed by StartupLaunchContext. `parent` must stay first, because pointers
// are cast between the two types. `sequences` is not owned.
struct Instance {
    GAppLaunchContext parent;
    StartupSequences* sequences;
    QString* activationToken; // empty once handed on
};

constexpr const char* startupIdVariable = "DESKTOP_STARTUP_ID";
constexpr const char* tokenVariable = "XDG_ACTIVATION_TOKEN";

void dropToken(Instance* self) {
    if (self->activationToken->isEmpty())
        return;
    // The emptied string marks the token as spent, which makes further calls do nothing.
    self->activationToken->clear();
    g_app_launch_context_unsetenv(&self->parent, startupIdVariable);
    g_app_launch_context_unsetenv(&self->parent, tokenVariable);
}
struct Class {
    GAppLaunchContextClass parent;
};

// Takes ownership of a GLib-allocated string; null gives an empty one.
QString takeString(char* text) {
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// The startup of one launch, begun on the main thread, where the sequences
// live; the token handed on instead when the launch has no startup of its own.
QString beginStartup(Instance* self, const StartupLaunch& launch) {
    QString startupId = self->sequences->begin(launch);
    if (startupId.isEmpty() && !self->activationToken->isEmpty()) {
        // GIO has read the environment already; the token stays in it for
        // this launch alone.
        startupId = *self->activationToken;
        dropToken(self);
    }
    return startupId;
}

// GIO asks on the thread that launches. Another thread waits for the main
// thread's answer, for a while: one that never comes (the program ending)
// leaves the launch without a startup ID, never stuck.
QString beginOnMainThread(Instance* self, const StartupLaunch& launch) {
    // Waiting here for a call queued to this same thread would block the event loop that has to
    // run it.
    if (QThread::currentThread() == self->sequences->thread())
        return beginStartup(self, launch);
    struct Answer {
        QSemaphore given;
        QString startupId;
    };
    // Shared, because the waiting thread may give up while the queued call is still pending; the
    // call then writes into an Answer that still exists.
    const auto answer = std::make_shared<Answer>();
    QMetaObject::invokeMethod(
        self->sequences,
        [self, launch, answer] {
            // The ID must be stored before the release, which is what lets the other thread read
            // it.
            answer->startupId = beginStartup(self, launch);
            answer->given.release();
        },
        Qt::QueuedConnection);
    // Waits two seconds at most.
    if (!answer->given.tryAcquire(1, 2000))
        return {};
    return answer->startupId;
}

char* startupNotifyId(GAppLaunchContext* context, GAppInfo* info, GList*) {
    auto* self = reinterpret_cast<Instance*>(context);
    StartupLaunch launch;
    // "org.example.Editor.desktop" becomes "org.example.Editor". An entry without an ID gives an
    // empty string.
    QString id = QString::fromUtf8(g_app_info_get_id(info));
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    launch.desktopId = id;
    launch.name = QString::fromUtf8(g_app_info_get_name(info));
    launch.binary = QString::fromUtf8(g_app_info_get_executable(info));
    if (G_IS_DESKTOP_APP_INFO(info)) {
        auto* entry = G_DESKTOP_APP_INFO(info);
        // This getter returns a copy to be freed, while the one for the window class returns a
        // string the entry keeps.
        launch.icon = takeString(g_desktop_app_info_get_string(entry, "Icon"));
        launch.startupWmClass = QString::fromUtf8(g_desktop_app_info_get_startup_wm_class(entry));
    }
    const QString startupId = beginOnMainThread(self, launch);
    // GIO frees the returned string, so it must come from GLib's allocator; null means no startup
    // ID.
    return startupId.isEmpty() ? nullptr : g_strdup(startupId.toUtf8().constData());
}

// The ID is copied, since a queued call runs after GIO's pointer may be gone. A token handed on in
// place of an ID may arrive here too; end() ignores it, as it names no open sequence.
void launchFailed(GAppLaunchContext* context, const char* startupId) {
    auto* self = reinterpret_cast<Instance*>(context);
    if (!startupId)
        return;
    QMetaObject::invokeMethod(
        self->sequences,
        [sequences = self->sequences, id = QString::fromUtf8(startupId)] { sequences->end(id); },
        QThread::currentThread() == self->sequences->thread() ? Qt::DirectConnection
                                                              : Qt::QueuedConnection);
}

void classInit(gpointer klass, gpointer) {
    auto* contextClass = static_cast<GAppLaunchContextClass*>(klass);
    contextClass->get_startup_notify_id = &startupNotifyId;
    contextClass->launch_failed = &launchFailed;
}

GType contextType() {
    // A type name can be registered only once per process; the static also settles which of
    // several threads does it.
    static const GType type = g_type_register_static_simple(
        G_TYPE_APP_LAUNCH_CONTEXT, "VantorelleLaunchContext", sizeof(Class), &classInit,
        sizeof(Instance), nullptr, GTypeFlags(0));
    return type;
}

} // namespace

StartupLaunchContext::StartupLaunchContext(StartupSequences& sequences,
                                           const QString& activationToken)
    : m_context(static_cast<GAppLaunchContext*>(g_object_new(contextType(), nullptr))) {
    auto* self = reinterpret_cast<Instance*>(m_context);
    self->sequences = &sequences;
    self->activationToken = new QString(activationToken);
    g_app_launch_context_unsetenv(m_context, startupIdVariable);
    g_app_launch_context_unsetenv(m_context, tokenVariable);
    if (!activationToken.isEmpty()) {
        // Toolkits read either name for the token.
        const QByteArray token = activationToken.toUtf8();
        g_app_launch_context_setenv(m_context, startupIdVariable, token.constData());
        g_app_launch_context_setenv(m_context, tokenVariable, token.constData());
    }
}

StartupLaunchContext::~StartupLaunchContext() {
    // Deleted before the unref, which may free the Instance that holds the pointer.
    delete reinterpret_cast<Instance*>(m_context)->activationToken;
    g_object_unref(m_context);
}

void StartupLaunchContext::tokenHandedOn() {
    dropToken(reinterpret_cast<Instance*>(m_context));
}
