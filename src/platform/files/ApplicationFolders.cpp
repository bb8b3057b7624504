/*
 * Builds the ordered list of application folders from the environment and converts between entry
 * files and desktop file IDs, using plain string work on the paths.
 */
#include "ApplicationFolders.h"

#include <QDir>
#include <QFileInfo>

namespace ApplicationFolders {

namespace {
const QString suffix = QStringLiteral(".desktop");

void appendFolder(QStringList& folders, const QString& dataDir) {
    if (dataDir.isEmpty() || QDir::isRelativePath(dataDir))
        return;
    // Cleaning makes spellings comparable: "/usr/share/" and "/usr/share" both give
    // "/usr/share/applications", and the second is dropped, keeping the earlier place.
    const QString folder = QDir::cleanPath(dataDir + QStringLiteral("/applications"));
    if (!folders.contains(folder))
        folders.append(folder);
}
} // namespace

QStringList inPrecedenceOrder(const QProcessEnvironment& environment) {
    QStringList folders;
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = environment.value(QStringLiteral("HOME"), QDir::homePath()) +
                   QStringLiteral("/.local/share");
    appendFolder(folders, dataHome);

    QString dataDirs = environment.value(QStringLiteral("XDG_DATA_DIRS"));
    // The default applies only to an unset or empty variable; a list holding nothing but relative
    // folders adds none.
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const auto& dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        appendFolder(folders, dir);
    return folders;
}

QString desktopId(const QString& fileName) {
    // Exactly ".desktop": neither the standard nor GIO take another case.
    if (fileName.size() <= suffix.size() || !fileName.endsWith(suffix, Qt::CaseSensitive))
        return {};
    return fileName.left(fileName.size() - suffix.size());
}

bool isApplicationId(const QString& id) {
    // An ID becomes part of a file name, so a '/' would step into another folder and a null
    // character would cut the name short.
    return !id.isEmpty() && !id.startsWith(u'.') && !id.contains(u'/') && !id.contains(QChar());
}

QString entryFileName(const QString& id) {
    return id + suffix;
}

QString desktopIdOfPath(const QString& path, const QStringList& folders) {
    QString relative = QFileInfo(path).fileName();
    for (const QString& folder : folders) {
        // The '/' right after the folder is required, so "/usr/share/applications-old/a.desktop"
        // does not count as lying in "/usr/share/applications".
        if (path.size() > folder.size() + 1 && path.startsWith(folder) &&
            path[folder.size()] == u'/') {
            relative = path.mid(folder.size() + 1);
            break;
        }
    }
    const QStringList parts = relative.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part.startsWith(u'.'))
            return {};
    }
    const QString id = desktopId(parts.last());
    if (id.isEmpty())
        return {};
    // "wine/Programs/Notepad.desktop" has the parts wine, Programs and Notepad.desktop: the first
    // two join to "wine-Programs", then "-" and "Notepad" follow. A file directly in the folder
    // gets no dash.
    return QStringList(parts.first(parts.size() - 1)).join(u'-') +
           (parts.size() > 1 ? QStringLiteral("-") : QString()) + id;
}

} // namespace ApplicationFolders
