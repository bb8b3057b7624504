/*
 * Goes from a desktop file id to the path that wins, and from a path to the entry's content.
 * Content is read in two ways: through GIO, or through the catalogue's own reader, which leaves
 * GIO alone. An empty path gives a null, false or empty result, so what winningPath() returns can
 * be passed straight on.
 */
#include "platform/linux/entries/DesktopEntries.h"

#include "catalog/DesktopContext.h"
#include "catalog/EntryVerdict.h"
#include "platform/SetEntryNames.h"
#include "platform/files/ApplicationFolderTree.h"
#include "platform/files/ApplicationFolders.h"
#include "platform/files/EntryFiles.h"

#include <QFile>

namespace DesktopEntries {

QString winningPath(const QString& desktopId) {
    // A set's menu entry is no application: a set cannot contain a set.
    if (!ApplicationFolders::isApplicationId(desktopId) || SetEntryNames::isSetEntry(desktopId))
        return {};
    // The first folder that has the id ends the search, so its entry masks those in later folders.
    // A folder that cannot be opened is passed over.
    for (const QString& folder : ApplicationFolders::inPrecedenceOrder()) {
        const UniqueFd descriptor = ApplicationFolderTree::open(folder);
        if (!descriptor.isValid())
            continue;
        const QByteArray found = ApplicationFolderTree::find(descriptor.get(), desktopId);
        if (!found.isEmpty())
            return folder + QLatin1Char('/') + QFile::decodeName(found);
    }
    return {};
}

GObjectPtr<GDesktopAppInfo> loadApplication(const QString& path) {
    // GIO would block on a FIFO and read a device to its end: the shared rule goes first.
    if (path.isEmpty() || !EntryFiles::isReadable(path))
        return {};
    const QByteArray name = QFile::encodeName(path);
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(name.constData()));
    // GIO's own test also covers entries that ask not to be displayed or are meant for other
    // desktops.
    if (!info || g_desktop_app_info_get_is_hidden(info.get()) ||
        !g_app_info_should_show(G_APP_INFO(info.get())))
        return {};
    return info;
}

// The desktop context is taken from the environment afresh on each call.
bool opensAsApplication(const QString& path) {
    return !path.isEmpty() &&
           EntryVerdict::fileOpensAsBundle(path, DesktopContext::fromEnvironment());
}

std::optional<DesktopEntryFile> readApplication(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return EntryVerdict::readBundle(path, DesktopContext::fromEnvironment());
}

QString idOfPath(const QString& path) {
    return ApplicationFolders::desktopIdOfPath(path, ApplicationFolders::inPrecedenceOrder());
}

} // namespace DesktopEntries
