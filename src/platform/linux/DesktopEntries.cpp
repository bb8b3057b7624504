#include "DesktopEntries.h"

#include "platform/ApplicationFolders.h"
#include "platform/EntryFiles.h"

#include <QFileInfo>

namespace DesktopEntries {

QString winningPath(const QString& desktopFileId) {
    if (!ApplicationFolders::isApplicationId(desktopFileId))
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
    // GIO would block on a FIFO and read a device to its end: the shared rule goes first.
    if (path.isEmpty() || !EntryFiles::isReadable(path))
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
