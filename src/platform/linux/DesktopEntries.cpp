#include "DesktopEntries.h"

#include "platform/ApplicationFolders.h"

#include <QFileInfo>

namespace DesktopEntries {

QString winningPath(const QString& desktopFileId) {
    if (desktopFileId.isEmpty() || desktopFileId.contains(QLatin1Char('/')))
        return {};
    const QString fileName = ApplicationFolders::entryFileName(desktopFileId);
    for (const QString& folder : ApplicationFolders::inPrecedenceOrder()) {
        const QFileInfo candidate(folder + QLatin1Char('/') + fileName);
        // A dangling link still masks the copies below it.
        if (candidate.exists() || candidate.isSymLink())
            return candidate.filePath();
    }
    return {};
}

GObjectPtr<GDesktopAppInfo> loadApplication(const QString& path) {
    if (path.isEmpty())
        return {};
    const QByteArray name = QFile::encodeName(path);
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(name.constData()));
    if (!info || g_desktop_app_info_get_is_hidden(info.get()) ||
        !g_app_info_should_show(G_APP_INFO(info.get())))
        return {};
    return info;
}

QString idOfPath(const QString& path) {
    return ApplicationFolders::desktopFileId(QFileInfo(path).fileName());
}

} // namespace DesktopEntries
