#pragma once

#include <QString>
#include <functional>
#include <memory>

// Watches one file by its name in its folder, so that a file replaced by a
// rename is followed as well as one written in place. Watching stops when the
// watcher is destroyed.
class FileWatcher {
public:
    virtual ~FileWatcher() = default;
};

class FileWatcherFactory {
public:
    virtual ~FileWatcherFactory() = default;
    // Starts watching at once; a folder that cannot be watched gives no calls.
    // `onChange` is called on the main thread, once for the events read
    // together, when a file of that name was written and closed, moved there,
    // moved away or deleted; other names in the folder never call it.
    virtual std::unique_ptr<FileWatcher> watch(const QString& file,
                                               std::function<void()> onChange) = 0;
};
