#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

// Whether the program may read the files it hands over, and, inside a
// sandbox, the grant of a folder the user picks.
class FolderAccess {
public:
    virtual ~FolderAccess() = default;

    // Inside a sandbox a refused file can be granted through the folder panel;
    // outside one a panel cannot change what the user may read.
    virtual bool isSandboxed() const = 0;
    // True when the program may read the file or folder at `path`.
    virtual bool canRead(const QString& path) const = 0;
    // Why the file at `path` cannot be read ("Permission denied"); empty when it can.
    virtual QString whyUnreadable(const QString& path) const = 0;
    // Starts access to a folder the user granted; true when access was obtained.
    virtual bool startAccessing(const QUrl& folder) = 0;
    virtual void stopAccessing(const QUrl& folder) = 0;
};

// What the folder panel shows.
struct FolderAccessRequest {
    QString message;
    QString prompt;
    QUrl directory; // where the panel starts
    bool chooseDirectories = true;
    bool chooseFiles = false;
    bool createDirectories = false;
    bool multipleSelection = false;
};

// The panel that asks the user for a folder. Modal to the user; the caller
// waits for the answer.
class FolderAccessPanel {
public:
    virtual ~FolderAccessPanel() = default;
    // The folder the user chose; none when the panel was cancelled.
    virtual QCoro::Task<std::optional<QUrl>> chooseFolder(FolderAccessRequest request) = 0;
};
