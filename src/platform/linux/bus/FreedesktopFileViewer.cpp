/*
 * Shows a file in the user's file manager. revealItem() sends its request over the session bus and
 * returns without waiting; the answer reaches a lambda later, which turns to openFolder() when the
 * reply is an error. The caller's callback runs only after both ways have failed.
 */
#include "platform/linux/bus/FreedesktopFileViewer.h"

#include "platform/linux/GObjectPtr.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>
#include <gio/gio.h>

bool FreedesktopFileViewer::openFolder(const QString& folder) {
    GObjectPtr<GAppInfo> handler(g_app_info_get_default_for_type("inode/directory", FALSE));
    if (!handler) {
        qWarning("No application opens folders; %s is not shown", qPrintable(folder));
        return false;
    }
    const QByteArray uri = QUrl::fromLocalFile(folder).toEncoded();
    // A one-element list on the stack, so nothing here needs freeing; it points into uri, which
    // must stay alive until the launch call returns.
    GList uris{const_cast<char*>(uri.constData()), nullptr, nullptr};
    GError* rawError = nullptr;
    const bool started = g_app_info_launch_uris(handler.get(), &uris, nullptr, &rawError);
    // Takes ownership of the error, which GIO sets only on failure.
    GErrorPtr error(rawError);
    if (!started)
        qWarning("Cannot open %s: %s", qPrintable(folder), error ? error->message : "unknown");
    return started;
}

void FreedesktopFileViewer::revealItem(const QString& path, Failed failed) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded())} << QString();
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // Worked out before the lambda, which outlives the path reference: /data/a/b.txt gives
    // /data/a.
    const QString folder = QFileInfo(path).absolutePath();
    // The viewer is both the context and the watcher's parent, so no callback runs once it is
    // destroyed.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [folder, failed = std::move(failed)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (QDBusPendingReply<>(*finished).isError() && !openFolder(folder) && failed)
                    failed();
            });
}
