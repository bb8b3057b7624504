#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// The desktop's workspace service: finding installed applications, starting
// them with files or links, and handing a link to its default handler.
// Items travel with the start of a process: handing items to an application
// that is already running starts its entry again with them, and a
// single-instance application forwards them to its running instance.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The location (file URL of the desktop entry that wins the lookup) of the
    // application with this identifier; none when no installed application has it.
    virtual std::optional<QUrl> urlForApplication(const QString& bundleId) const = 0;
    // The identifier of the application at `location`, when the entry there
    // opens as an application; none otherwise.
    virtual std::optional<QString> bundleIdentifier(const QUrl& location) const = 0;
    // The file manager's existence test: a file or folder is at `path`.
    virtual bool fileExists(const QString& path) const = 0;

    // Starts the application at `location`, handing it `items` (file URLs or
    // links; none is a plain start). Gives the platform's reason when it cannot.
    virtual QCoro::Task<std::optional<QString>> launch(QUrl location, QList<QUrl> items) = 0;
    // Hands `url` to the application that handles its kind by default.
    virtual QCoro::Task<std::optional<QString>> openWithDefaultHandler(QUrl url) = 0;
};
