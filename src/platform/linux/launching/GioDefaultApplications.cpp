/*
 * Asks GIO which application opens a MIME type and gives its desktop ID, or nullopt when no
 * handler is set, the handler has no ID, or ApplicationFolders makes an empty string of it.
 */
#include "platform/linux/launching/GioDefaultApplications.h"

#include "platform/files/ApplicationFolders.h"

#include <gio/gio.h>
#include <memory>

std::optional<QString> GioDefaultApplications::defaultApplicationFor(const QString& mimeType) {
    const QByteArray type = mimeType.toUtf8();
    std::unique_ptr<GAppInfo, decltype(&g_object_unref)> info(
        g_app_info_get_default_for_type(type.constData(), FALSE), &g_object_unref);
    if (!info)
        return std::nullopt;
    const char* id = g_app_info_get_id(info.get());
    if (!id)
        return std::nullopt;
    const QString desktopId = ApplicationFolders::desktopId(QString::fromUtf8(id));
    if (desktopId.isEmpty())
        return std::nullopt;
    return desktopId;
}
