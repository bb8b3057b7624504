#pragma once

#include "platform/FolderAccess.h"

// Access is what the user may read. Outside a sandbox nothing can grant
// more; inside one, a folder chosen in the portal's panel becomes readable.
class LocalFolderAccess final : public FolderAccess {
public:
    bool isSandboxed() const override;
    bool canRead(const QString& path) const override;
    QString whyUnreadable(const QString& path) const override;
    bool startAccessing(const QUrl& folder) override;
    void stopAccessing(const QUrl& folder) override;
};
