#pragma once

#include <QStringList>
#include <functional>
#include <memory>

// Watches folders and their subfolders for added, removed, renamed or
// rewritten entries. Watching stops when the watcher is destroyed.
class FolderWatcher {
public:
    virtual ~FolderWatcher() = default;
};

class FolderWatcherFactory {
public:
    virtual ~FolderWatcherFactory() = default;
    // Starts watching at once; folders that cannot be watched are skipped.
    // `onChange` is called on the main thread once per change event.
    virtual std::unique_ptr<FolderWatcher> watch(const QStringList& folders,
                                                 std::function<void()> onChange) = 0;
};
