#pragma once

#include "platform/FileViewer.h"

#include <QObject>

// Reveals items through the file manager's org.freedesktop.FileManager1
// service; where none answers, opens the item's folder with the handler of
// inode/directory.
class FreedesktopFileViewer final : public QObject, public FileViewer {
    Q_OBJECT

public:
    using QObject::QObject;

    void revealItem(const QString& path, Failed failed = {}) override;

    // Opens the folder with the default inode/directory handler; false when
    // there is none or it fails to start.
    static bool openFolder(const QString& folder);
};
