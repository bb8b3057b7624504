#include "platform/linux/watching/InotifyFileWatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
// What changes a file's content: opening, reading and the folder's other names do not.
constexpr uint32_t fileEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR;
} // namespace

InotifyFileWatcher::InotifyFileWatcher(const QString& file, std::function<void()> onChange)
    : m_onChange(std::move(onChange)) {
    const QFileInfo info(file);
    m_name = QFile::encodeName(info.fileName());
    m_descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_descriptor < 0)
        return;
    m_watch = ::inotify_add_watch(m_descriptor, QFile::encodeName(info.absolutePath()).constData(),
                                  fileEvents);
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readEvents(); });
}

InotifyFileWatcher::~InotifyFileWatcher() {
    m_notifier.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor); // closing removes the watch
}

void InotifyFileWatcher::readEvents() {
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t length = ::read(m_descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break; // EAGAIN: everything queued has been read
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW)
                changed = true; // events were lost: the file may be among them
            else if (event->mask & IN_IGNORED)
                m_watch = -1; // the folder went away
            else if (QByteArrayView(event->name, qstrnlen(event->name, event->len)) == m_name)
                changed = true;
        }
    }
    // Called after reading, so a handler that ends the watcher finds nothing half done.
    if (changed) {
        const auto onChange = m_onChange;
        onChange();
    }
}

std::unique_ptr<FileWatcher> InotifyFileWatcherFactory::watch(const QString& file,
                                                              std::function<void()> onChange) {
    return std::make_unique<InotifyFileWatcher>(file, std::move(onChange));
}
