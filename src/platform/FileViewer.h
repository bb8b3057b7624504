#pragma once

#include <QString>
#include <functional>

// The desktop's file viewer.
class FileViewer {
public:
    // Told, later, when nothing could show the item.
    using Failed = std::function<void()>;

    virtual ~FileViewer() = default;

    // Opens a file viewer window on the folder holding `path`, showing that
    // item where the viewer can. Returns at once; failures are logged, and
    // `failed` is called when no application could show the folder.
    virtual void revealItem(const QString& path, Failed failed = {}) = 0;
};
