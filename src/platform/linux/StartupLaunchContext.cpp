/*
 * Registers a GObject subclass of GAppLaunchContext that reports launches to a StartupSequences.
 * The wrapper class creates one such object and stores the pointer to the sequences in it. During
 * a launch GIO calls startupNotifyId(), which begins a sequence and returns its ID, and after a
 * failure launchFailed(), which ends it.
 */
#include "StartupLaunchContext.h"

#include "StartupSequences.h"

#include <QString>
#include <gio/gdesktopappinfo.h>

namespace {

// The parent must be the first member, because GObject and the casts below treat both as the same
// address.
struct Instance {
    GAppLaunchContext parent;
    StartupSequences* sequences;
};
struct Class {
    GAppLaunchContextClass parent;
};

// Takes ownership of the text and frees it; null gives an empty string.
QString takeString(char* text) {
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

char* startupNotifyId(GAppLaunchContext* context, GAppInfo* info, GList*) {
    auto* self = reinterpret_cast<Instance*>(context);
    StartupLaunch launch;
    QString id = QString::fromUtf8(g_app_info_get_id(info));
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    launch.desktopId = id;
    launch.name = QString::fromUtf8(g_app_info_get_name(info));
    launch.binary = QString::fromUtf8(g_app_info_get_executable(info));
    if (G_IS_DESKTOP_APP_INFO(info)) {
        auto* entry = G_DESKTOP_APP_INFO(info);
        launch.icon = takeString(g_desktop_app_info_get_string(entry, "Icon"));
        launch.startupWmClass = QString::fromUtf8(g_desktop_app_info_get_startup_wm_class(entry));
    }
    const QString startupId = self->sequences->begin(launch);
    // GIO frees the returned text with g_free(), hence the copy; null means the launch gets no
    // startup ID.
    return startupId.isEmpty() ? nullptr : g_strdup(startupId.toUtf8().constData());
}

void launchFailed(GAppLaunchContext* context, const char* startupId) {
    auto* self = reinterpret_cast<Instance*>(context);
    if (startupId)
        self->sequences->end(QString::fromUtf8(startupId));
}

void classInit(gpointer klass, gpointer) {
    auto* contextClass = static_cast<GAppLaunchContextClass*>(klass);
    contextClass->get_startup_notify_id = &startupNotifyId;
    contextClass->launch_failed = &launchFailed;
}

GType contextType() {
    // A type name can be registered once per process, which the static ensures.
    static const GType type = g_type_register_static_simple(
        G_TYPE_APP_LAUNCH_CONTEXT, "VantorelleLaunchContext", sizeof(Class), &classInit,
        sizeof(Instance), nullptr, GTypeFlags(0));
    return type;
}

} // namespace

StartupLaunchContext::StartupLaunchContext(StartupSequences& sequences)
    : m_context(static_cast<GAppLaunchContext*>(g_object_new(contextType(), nullptr))) {
    // Must be set before the first launch, as both callbacks use the pointer unchecked.
    reinterpret_cast<Instance*>(m_context)->sequences = &sequences;
}

StartupLaunchContext::~StartupLaunchContext() {
    g_object_unref(m_context);
}
