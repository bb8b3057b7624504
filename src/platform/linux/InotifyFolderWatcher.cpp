/*
 * Turns inotify events on a set of folders into calls of one callback, one call for each counted
 * change. The constructor opens the descriptor, adds the watches and ties a socket notifier to it.
 * When the descriptor becomes readable, readEvents() drains it and hands each batch to
 * changesIn(), which filters and counts. The cookies of renames already counted outlive a batch,
 * since the two halves of a rename can arrive in different reads.
 */
#include "InotifyFolderWatcher.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// IN_ONLYDIR is a flag and not an event: it makes adding the watch fail for a path that is not a
// directory.
constexpr uint32_t entryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ONLYDIR;
// A file moved out of the watched folders brings no second half, so its cookie would stay for
// good; the limit keeps such leftovers from piling up.
constexpr qsizetype rememberedCookies = 64;

bool isEntryName(const char* name, uint32_t length) {
    const QByteArrayView view(name, qstrnlen(name, length));
    // The name field is padded with NUL bytes, hence the bounded length above. A bare ".desktop"
    // has 8 characters and is refused; "a.desktop" has 9 and passes.
    return view.size() > 8 && view.endsWith(".desktop");
}

} // namespace

InotifyFolderWatcher::InotifyFolderWatcher(const QStringList& folders,
                                           std::function<void()> onChange)
    : m_onChange(std::move(onChange)) {
    // Without IN_NONBLOCK the read loop would block the main thread once the queue is empty.
    m_descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_descriptor < 0)
        return;
    for (const QString& folder : folders) {
        const int watch =
            ::inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), entryEvents);
        if (watch >= 0)
            m_watches.append({watch, folder});
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readEvents(); });
}

InotifyFolderWatcher::~InotifyFolderWatcher() {
    // The notifier goes first, so that it does not watch a descriptor number that is already
    // closed.
    m_notifier.reset();
    if (m_descriptor < 0)
        return;
    for (const auto& [watch, folder] : std::as_const(m_watches))
        ::inotify_rm_watch(m_descriptor, watch);
    ::close(m_descriptor);
}

QStringList InotifyFolderWatcher::watchedFolders() const {
    QStringList folders;
    for (const auto& [watch, folder] : m_watches)
        folders.append(folder);
    return folders;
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
    // From here on the loop uses locals alone, because the handler may have destroyed this object.
    for (int i = 0; i < changes; ++i)
        onChange();
}

int InotifyFolderWatcher::changesIn(const char* buffer, size_t length) {
    int changes = 0;
    for (size_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += sizeof(inotify_event) + event->len;

        // Tested before the name: an overflow event belongs to no watch and carries no name, so
        // the filter below would drop it.
        if (event->mask & IN_Q_OVERFLOW) {
            ++changes; // events were lost: one rescan sees everything
            continue;
        }
        if (event->mask & IN_IGNORED) {
            // The folder went away; its watch no longer needs removing.
            m_watches.removeIf([event](const auto& watch) { return watch.first == event->wd; });
            continue;
        }
        if ((event->mask & IN_ISDIR) || event->len == 0 || !isEntryName(event->name, event->len))
            continue;
        const QPair<int, QByteArray> entry{event->wd, QByteArray(event->name)};

        if (event->mask & IN_CREATE) {
            // A new regular file counts once it has been written and closed; a
            // link or a second name of an existing file counts at once.
            struct stat status {};
            const QString folder = [&] {
                for (const auto& watch : std::as_const(m_watches)) {
                    if (watch.first == event->wd)
                        return watch.second;
                }
                return QString();
            }();
            const QByteArray path = QFile::encodeName(folder) + '/' + entry.second;
            // Create, write and close gives 1 change, counted at the close. If the file is already
            // gone, lstat() fails and the creation counts at once.
            if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
                status.st_nlink == 1)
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
            // Renaming a.desktop to b.desktop counts 1 here, and the matching cookie then adds 0
            // at the target. Renaming a.tmp to a.desktop is filtered out at its source, stores no
            // cookie, and so counts at its target.
            m_beingWritten.remove(entry);
            m_renameCookies.append(event->cookie);
            if (m_renameCookies.size() > rememberedCookies)
                m_renameCookies.removeFirst();
            ++changes;
        } else if (event->mask & IN_MOVED_TO) {
            // The second half of a rename already counted at its source.
            if (!m_renameCookies.removeOne(event->cookie))
                ++changes;
        }
    }
    return changes;
}

std::unique_ptr<FolderWatcher> InotifyFolderWatcherFactory::watch(const QStringList& folders,
                                                                  std::function<void()> onChange) {
    return std::make_unique<InotifyFolderWatcher>(folders, std::move(onChange));
}
