/*
 * Reads the sandbox description that a process sees at its own root and returns the application
 * name stored in it.
 */
#include "platform/linux/signals/FlatpakInstances.h"

#include "platform/linux/GObjectPtr.h"

#include <QFile>
#include <glib.h>
#include <memory>

namespace FlatpakInstances {

std::optional<QString> applicationOf(qint64 pid, const QString& procRoot) {
    // For process 42 this is /proc/42/root/.flatpak-info, looked up through that process's root,
    // not ours.
    const QByteArray path = QFile::encodeName(procRoot + QLatin1Char('/') + QString::number(pid) +
                                              QStringLiteral("/root/.flatpak-info"));
    const GKeyFilePtr file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), path.constData(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    char* name = g_key_file_get_string(file.get(), "Application", "name", nullptr);
    if (!name)
        return std::nullopt;
    const QString result = QString::fromUtf8(name);
    // GLib hands over an allocated string; fromUtf8 has copied it by now.
    g_free(name);
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

} // namespace FlatpakInstances
