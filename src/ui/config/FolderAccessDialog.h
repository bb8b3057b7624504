#pragma once

#include "platform/FolderAccess.h"

#include <QPointer>

class QFileDialog;

// The folder panel of the workspace helper as a window. Inside a Flatpak or
// Snap sandbox it is a directory chooser, which goes through the desktop
// portal and so really grants the folder; outside one it is never shown, as
// no panel can change what the user may read.
class FolderAccessDialog final : public FolderAccessPanel {
public:
    explicit FolderAccessDialog(const FolderAccess& access) : m_access(access) {}

    QCoro::Task<std::optional<QUrl>> chooseFolder(FolderAccessRequest request) override;

    // The panel being shown, if any.
    QFileDialog* dialog() const;

private:
    const FolderAccess& m_access;
    QPointer<QFileDialog> m_dialog;
};
