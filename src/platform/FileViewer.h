#pragma once

#include <QString>

// The desktop's file viewer.
class FileViewer {
public:
    virtual ~FileViewer() = default;

    // Opens a file viewer window on the folder holding `path`, showing that
    // item where the viewer can. Returns at once; failures are logged.
    virtual void revealItem(const QString& path) = 0;
};
