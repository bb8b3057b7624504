/*
 * Tells when one file changes by watching its folder and comparing the names in the events, so a
 * file that is replaced by a rename or does not exist yet is noticed too.
 */
#pragma once

#include "platform/FileWatcher.h"

#include <QByteArray>
#include <memory>

class QSocketNotifier;

// One file watched through an inotify watch on its folder, read on the main thread.
class InotifyFileWatcher final : public FileWatcher {
public:
    InotifyFileWatcher(const QString& file, std::function<void()> onChange);
    ~InotifyFileWatcher() override;

    InotifyFileWatcher(const InotifyFileWatcher&) = delete;
    InotifyFileWatcher& operator=(const InotifyFileWatcher&) = delete;

    // False when inotify or the folder's watch could not be set up, and again once the folder has
    // gone.
    bool isWatching() const { return m_watch >= 0; }

private:
    void readEvents();

    int m_descriptor = -1;
    int m_watch = -1;
    // In the file system's encoding, since events are compared byte by byte.
    QByteArray m_name;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_onChange;
};

class InotifyFileWatcherFactory final : public FileWatcherFactory {
public:
    std::unique_ptr<FileWatcher> watch(const QString& file,
                                       std::function<void()> onChange) override;
};
