/*
 * Works out from the environment which folders may hold desktop entries, the user's own first, and
 * converts between entry file names and IDs. Nothing here checks that a folder or file exists.
 */
#include "ApplicationFolders.h"

#include <QDir>

namespace ApplicationFolders {

namespace {
const QString suffix = QStringLiteral(".desktop");

// Cleaning makes "/usr/share/" and "/usr/share" the same folder, and a repeated one keeps its
// earlier, higher place.
void appendFolder(QStringList& folders, const QString& dataDir) {
    if (dataDir.isEmpty() || QDir::isRelativePath(dataDir))
        return;
    const QString folder = QDir::cleanPath(dataDir + QStringLiteral("/applications"));
    if (!folders.contains(folder))
        folders.append(folder);
}
} // namespace

QStringList inPrecedenceOrder(const QProcessEnvironment& environment) {
    QStringList folders;
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // A relative path counts as unset. HOME is taken from the given environment before the
    // process's own home.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = environment.value(QStringLiteral("HOME"), QDir::homePath()) +
                   QStringLiteral("/.local/share");
    appendFolder(folders, dataHome);

    QString dataDirs = environment.value(QStringLiteral("XDG_DATA_DIRS"));
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const auto& dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        appendFolder(folders, dir);
    return folders;
}

// "a.desktop" gives "a"; a bare ".desktop" has no ID and gives a null string.
QString desktopFileId(const QString& fileName) {
    // Exactly ".desktop": neither the standard nor GIO take another case.
    if (fileName.size() <= suffix.size() || !fileName.endsWith(suffix, Qt::CaseSensitive))
        return {};
    return fileName.left(fileName.size() - suffix.size());
}

bool isApplicationId(const QString& id) {
    // QChar() is the null character.
    return !id.isEmpty() && !id.startsWith(u'.') && !id.contains(u'/') && !id.contains(QChar());
}

QString entryFileName(const QString& desktopFileId) {
    return desktopFileId + suffix;
}

} // namespace ApplicationFolders
