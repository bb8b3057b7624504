#include "platform/linux/watching/InotifyFolderWatcher.h"

#include "platform/SetEntryNames.h"
#include "platform/files/ApplicationFolderTree.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t entryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ONLYDIR;
constexpr qsizetype rememberedCookies = 64;

bool isEntryName(QByteArrayView name) {
    // The sets' own menu entries are no applications: writing them changes no catalogue.
    return name.size() > 8 && name.endsWith(".desktop") && !SetEntryNames::isSetEntry(name);
}

} // namespace

InotifyFolderWatcher::InotifyFolderWatcher(const QStringList& folders,
                                           std::function<void()> onChange)
    : m_roots(folders), m_onChange(std::move(onChange)) {
    m_descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_descriptor < 0)
        return;
    for (const QString& folder : folders)
        watchTree(folder);
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readEvents(); });
}

InotifyFolderWatcher::~InotifyFolderWatcher() {
    m_notifier.reset();
    if (m_descriptor < 0)
        return;
    for (const Watch& watch : std::as_const(m_watches))
        ::inotify_rm_watch(m_descriptor, watch.descriptor);
    ::close(m_descriptor);
}

QStringList InotifyFolderWatcher::watchedFolders() const {
    QStringList folders;
    for (const Watch& watch : m_watches)
        folders.append(watch.folder);
    return folders;
}

bool InotifyFolderWatcher::watchOne(const QString& folder) {
    const int watch =
        ::inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), entryEvents);
    // A folder reached again (through a link) keeps its first watch.
    if (watch < 0 || !folderOf(watch).isEmpty())
        return false;
    m_watches.append({watch, folder});
    return true;
}

qsizetype InotifyFolderWatcher::watchTree(const QString& folder) {
    if (!watchOne(folder))
        return 0; // nothing new: a link back to a folder already watched
    return watchSubfolders(folder);
}

qsizetype InotifyFolderWatcher::watchSubfolders(const QString& folder) {
    // Listed after its watch was added: an entry added meanwhile is seen by one or the other.
    const UniqueFd descriptor = ApplicationFolderTree::open(folder);
    if (!descriptor.isValid())
        return 0;
    const auto listing = ApplicationFolderTree::list(descriptor.get());
    for (const QByteArray& subfolder : listing.subfolders)
        watchOne(folder + u'/' + QFile::decodeName(subfolder));
    return listing.entries.size();
}

bool InotifyFolderWatcher::unwatchTree(const QString& folder) {
    const QString below = folder + u'/';
    const qsizetype before = m_watches.size();
    m_watches.removeIf([&](const Watch& watch) {
        if (watch.folder != folder && !watch.folder.startsWith(below))
            return false;
        ::inotify_rm_watch(m_descriptor, watch.descriptor);
        return true;
    });
    return m_watches.size() < before;
}

QString InotifyFolderWatcher::folderOf(int watch) const {
    for (const Watch& w : m_watches) {
        if (w.descriptor == watch)
            return w.folder;
    }
    return {};
}

void InotifyFolderWatcher::readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    int changes = 0;
    for (;;) {
        const ssize_t length = ::read(m_descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break; // EAGAIN: everything queued has been read
        changes += changesIn(buffer, size_t(length));
    }
    // Called after reading, so a handler that ends the watcher finds nothing half done.
    const auto onChange = m_onChange;
    for (int i = 0; i < changes; ++i)
        onChange();
}

int InotifyFolderWatcher::changesIn(const char* buffer, size_t length) {
    int changes = 0;
    for (size_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += sizeof(inotify_event) + event->len;

        if (event->mask & IN_Q_OVERFLOW) {
            ++changes; // events were lost: one rescan sees everything
            for (const QString& root : std::as_const(m_roots))
                watchSubfolders(root); // and subfolders that came meanwhile are watched
            continue;
        }
        if (event->mask & IN_IGNORED) {
            // The folder went away; its watch no longer needs removing.
            m_watches.removeIf(
                [event](const Watch& watch) { return watch.descriptor == event->wd; });
            continue;
        }
        const QByteArrayView name(event->name, qstrnlen(event->name, event->len));
        if (name.isEmpty() || name.startsWith('.'))
            continue; // hidden names are neither entries nor folders of the scan
        const QString folder = folderOf(event->wd);
        if (folder.isEmpty())
            continue;
        const QString path = folder + u'/' + QFile::decodeName(name.toByteArray());

        if (!isEntryName(name)) {
            changes += subfolderChanges(event, path);
            continue;
        }
        if (event->mask & IN_ISDIR)
            continue; // a folder under an entry's name is no entry and is not entered
        const QPair<int, QByteArray> entry{event->wd, name.toByteArray()};

        if (event->mask & IN_CREATE) {
            // A new regular file counts once it has been written and closed; a
            // link or a second name of an existing file counts at once.
            struct stat status {};
            if (::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
                S_ISREG(status.st_mode) && status.st_nlink == 1)
                m_beingWritten.insert(entry);
            else
                ++changes;
        } else if (event->mask & IN_CLOSE_WRITE) {
            m_beingWritten.remove(entry);
            ++changes;
        } else if (event->mask & IN_DELETE) {
            m_beingWritten.remove(entry);
            ++changes;
        } else if (event->mask & IN_MOVED_FROM) {
            m_beingWritten.remove(entry);
            rememberRename(event->cookie);
            ++changes;
        } else if (event->mask & IN_MOVED_TO) {
            // The second half of a rename already counted at its source.
            if (!m_renameCookies.removeOne(event->cookie))
                ++changes;
        }
    }
    return changes;
}

int InotifyFolderWatcher::subfolderChanges(const inotify_event* event, const QString& path) {
    if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
        // A folder, or a link to one, that arrives holding entries is one
        // change; a new empty one is none, its entries count as they come.
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
            return 0;
        const qsizetype entries = watchTree(path);
        if ((event->mask & IN_MOVED_TO) && m_renameCookies.removeOne(event->cookie))
            return 0;
        return entries > 0 ? 1 : 0;
    }
    if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
        if (!unwatchTree(path))
            return 0;
        // A folder removed in place was empty: its entries counted as they went.
        if ((event->mask & IN_DELETE) && (event->mask & IN_ISDIR))
            return 0;
        if (event->mask & IN_MOVED_FROM)
            rememberRename(event->cookie);
        return 1;
    }
    return 0;
}

void InotifyFolderWatcher::rememberRename(quint32 cookie) {
    m_renameCookies.append(cookie);
    if (m_renameCookies.size() > rememberedCookies)
        m_renameCookies.removeFirst();
}

std::unique_ptr<FolderWatcher> InotifyFolderWatcherFactory::watch(const QStringList& folders,
                                                                  std::function<void()> onChange) {
    return std::make_unique<InotifyFolderWatcher>(folders, std::move(onChange));
}
