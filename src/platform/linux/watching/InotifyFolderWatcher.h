#pragma once

#include "platform/FolderWatcher.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <memory>

class QSocketNotifier;

// Watches application folders and their subfolders with one inotify
// descriptor, read on the main thread. A change is a desktop entry (a name
// ending in ".desktop", not hidden) created, deleted, renamed or written in
// place; a rename within the watched folders is one change, and a file written
// just after its creation is one change, reported when the writer closes it so
// that a rescan reads it whole. Subfolders get a watch of their own as they
// appear (a folder that arrives holding entries is one change) and lose it as
// they go (a folder moved away is one change); hidden ones are left alone, as
// the scan leaves them. Folders that do not exist are skipped. Destruction
// removes every watch and closes the descriptor, each once.
class InotifyFolderWatcher final : public FolderWatcher {
public:
    InotifyFolderWatcher(const QStringList& folders, std::function<void()> onChange);
    ~InotifyFolderWatcher() override;

    InotifyFolderWatcher(const InotifyFolderWatcher&) = delete;
    InotifyFolderWatcher& operator=(const InotifyFolderWatcher&) = delete;

    // The folders being watched: the ones given, each followed by its subfolders.
    QStringList watchedFolders() const;

private:
    struct Watch {
        int descriptor;
        QString folder;
    };

    // True when `folder` was not watched yet and now is.
    bool watchOne(const QString& folder);
    // Watches `folder` and its subfolders; returns how many entries they already
    // hold, none when the folder was watched already.
    qsizetype watchTree(const QString& folder);
    // Watches the subfolders of a watched folder that have none yet; returns
    // how many entries the folder holds.
    qsizetype watchSubfolders(const QString& folder);
    // Ends the watches of `folder` and its subfolders; false when it had none.
    bool unwatchTree(const QString& folder);
    QString folderOf(int watch) const;
    void readEvents();
    int changesIn(const char* buffer, size_t length);
    int subfolderChanges(const struct inotify_event* event, const QString& path);
    void rememberRename(quint32 cookie);

    int m_descriptor = -1;
    QStringList m_roots;
    QList<Watch> m_watches;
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
