#pragma once

#include "platform/FolderWatcher.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <memory>

class QSocketNotifier;

// Watches application folders with one inotify descriptor, read on the main
// thread. A change is a desktop entry (a name ending in ".desktop") created,
// deleted, renamed or written in place; a rename within the watched folders
// is one change, and a file written just after its creation is one change,
// reported when the writer closes it so that a rescan reads it whole. Folders
// that do not exist are skipped. Destruction removes every watch and closes
// the descriptor, each once.
class InotifyFolderWatcher final : public FolderWatcher {
public:
    InotifyFolderWatcher(const QStringList& folders, std::function<void()> onChange);
    ~InotifyFolderWatcher() override;

    InotifyFolderWatcher(const InotifyFolderWatcher&) = delete;
    InotifyFolderWatcher& operator=(const InotifyFolderWatcher&) = delete;

    // The folders being watched, in the order given.
    QStringList watchedFolders() const;

private:
    void readEvents();
    int changesIn(const char* buffer, size_t length);

    int m_descriptor = -1;
    QList<QPair<int, QString>> m_watches; // watch descriptor, folder
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_onChange;
    QSet<QPair<int, QByteArray>> m_beingWritten; // created, not yet closed after writing
    QList<quint32> m_renameCookies;              // renames already counted at their source
};

class InotifyFolderWatcherFactory final : public FolderWatcherFactory {
public:
    std::unique_ptr<FolderWatcher> watch(const QStringList& folders,
                                         std::function<void()> onChange) override;
};
