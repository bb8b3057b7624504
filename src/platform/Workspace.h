#pragma once

#include "CancellationToken.h"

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
    // The application at `location` can be handed links itself; an entry
    // whose Exec takes only files, or nothing, cannot.
    virtual bool takesLinks(const QUrl& location) const = 0;

    // A launch of `location` may follow soon: the workspace may begin loading
    // its entry now, beside the caller's own work, so that the start does not
    // wait for it. Nothing is started.
    virtual void expectLaunch(const QUrl& location) { Q_UNUSED(location); }
    // Starts the application at `location`, handing it `items` (file URLs or
    // links; none is a plain start). Gives the platform's reason when it cannot.
    // When `cancel` trips before the start has completed, whatever the desktop
    // shows of it (a busy cursor) is ended.
    virtual QCoro::Task<std::optional<QString>> launch(QUrl location, QList<QUrl> items,
                                                       CancellationToken cancel) = 0;
    // Hands `url` to the application that handles its kind by default; a
    // start given up through `cancel` is ended as with launch().
    virtual QCoro::Task<std::optional<QString>>
    openWithDefaultHandler(QUrl url, CancellationToken cancel) = 0;
};
