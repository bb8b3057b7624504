/*
 * Starts the program at login through an XDG autostart entry. The user's entry is looked at before
 * the system folders, and the first one there decides alone, so a hidden user entry switches off a
 * system one. Registering writes the user's entry; unregistering either hides or deletes it,
 * depending on whether a system entry exists. The paths are worked out once, in the constructor,
 * but the files are looked at anew on each call.
 */
#include "platform/linux/entries/XdgAutostartLoginItem.h"

#include "platform/files/ApplicationFolders.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/DurableFile.h"
#include "platform/files/EntryFiles.h"
#include "platform/linux/GObjectPtr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>

namespace {

const QString programId = QStringLiteral("com.trovendale.Vantorelle");
// That is 1048576 bytes, the limit handed to the bounded read.
constexpr qint64 largestEntry = 1 << 20; // an entry is a few KB

// A relative XDG_CONFIG_HOME is treated like an unset one. With HOME=/home/u the result is
// /home/u/.config.
QString configHome(const QProcessEnvironment& environment) {
    const QString home = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (!home.isEmpty() && !QDir::isRelativePath(home))
        return home;
    return environment.value(QStringLiteral("HOME"), QDir::homePath()) + QStringLiteral("/.config");
}

// Keeps the order of the variable, which is the order of precedence. "/etc/xdg:/etc/xdg/:conf"
// gives only /etc/xdg/autostart: the second part is the same folder once cleaned, and the third is
// relative.
QStringList systemAutostartFolders(const QProcessEnvironment& environment) {
    QString dirs = environment.value(QStringLiteral("XDG_CONFIG_DIRS"));
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    QStringList folders;
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isRelativePath(dir))
            continue;
        const QString folder = QDir::cleanPath(dir + QStringLiteral("/autostart"));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

// Whether an autostart entry that is there starts its program: one that
// cannot be parsed is still there, and is taken as active so that switching
// it off removes or hides it.
bool isActive(const QString& path) {
    // Read as an outside file is: a FIFO or a device there never holds the window.
    const BoundedFile::Contents contents =
        BoundedFile::read(AT_FDCWD, QFile::encodeName(path).constData(), largestEntry);
    const GKeyFilePtr file(g_key_file_new());
    if (!contents.bytes ||
        !g_key_file_load_from_data(file.get(), contents.bytes->constData(),
                                   gsize(contents.bytes->size()), G_KEY_FILE_NONE, nullptr))
        return true;
    // A missing Hidden key reads as false, so an entry without one is active.
    return !g_key_file_get_boolean(file.get(), G_KEY_FILE_DESKTOP_GROUP,
                                   G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr);
}

// exists() follows links and is false for one whose target is gone; the second test still counts
// such a link as there, so that unregisterItem() removes it.
bool isThere(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(const QProcessEnvironment& environment)
    : m_userEntry(configHome(environment) + QStringLiteral("/autostart/") +
                  ApplicationFolders::entryFileName(programId)),
      m_systemFolders(systemAutostartFolders(environment)),
      m_applicationFolders(ApplicationFolders::inPrecedenceOrder(environment)) {}

LoginItem::Status XdgAutostartLoginItem::status() {
    // The system folders are consulted only when the user has no entry, even if the user's one
    // turns out to be hidden.
    const QString winning = isThere(m_userEntry) ? m_userEntry : systemEntry();
    if (!winning.isEmpty() && isActive(winning))
        return Status::Enabled;
    // No active entry: what is left to tell is whether the program's own desktop entry can be read
    // in an application folder. If not, the answer is NotFound.
    return programEntryExists() ? Status::NotRegistered : Status::NotFound;
}

bool XdgAutostartLoginItem::registerItem(QString& error) {
    return writeUserEntry(false, error);
}

bool XdgAutostartLoginItem::unregisterItem(QString& error) {
    // Deleting the user's entry would let the system one take effect again, so it is overridden by
    // a hidden entry instead.
    if (!systemEntry().isEmpty())
        return writeUserEntry(true, error);
    QFile file(m_userEntry);
    // An entry that is already gone counts as success, and error is left as it was.
    if (isThere(m_userEntry) && !file.remove()) {
        error = QStringLiteral("cannot remove %1: %2").arg(m_userEntry, file.errorString());
        return false;
    }
    return true;
}

// The first folder with an entry wins; empty means that no system folder has one.
QString XdgAutostartLoginItem::systemEntry() const {
    for (const QString& folder : m_systemFolders) {
        const QString path = folder + u'/' + ApplicationFolders::entryFileName(programId);
        if (isThere(path))
            return path;
    }
    return {};
}

bool XdgAutostartLoginItem::programEntryExists() const {
    for (const QString& folder : m_applicationFolders) {
        if (EntryFiles::isReadable(folder + u'/' + ApplicationFolders::entryFileName(programId)))
            return true;
    }
    return false;
}

bool XdgAutostartLoginItem::writeUserEntry(bool hidden, QString& error) const {
    const QString folder = QFileInfo(m_userEntry).absolutePath();
    // The autostart folder may not exist yet; mkpath() also succeeds when it does.
    if (!QDir().mkpath(folder)) {
        error =
            QStringLiteral("cannot write %1: cannot make the folder %2").arg(m_userEntry, folder);
        return false;
    }
    QByteArray text = "[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=Vantorelle\n"
                      "Comment=Launch groups of applications together\n"
                      "Icon=com.trovendale.Vantorelle\n"
                      "TryExec=vantorelle\n"
                      "Exec=vantorelle --background\n"
                      "Terminal=false\n";
    // Appended at the end, where it still belongs to the [Desktop Entry] group.
    if (hidden)
        text += "Hidden=true\n";
    // The whole file is replaced, so registering again drops an earlier Hidden line along with
    // changes made by hand.
    return DurableFile::replace(m_userEntry, text, error);
}
