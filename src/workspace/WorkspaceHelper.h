#pragma once

#include "LinkFailure.h"
#include "platform/CancellationToken.h"
#include "platform/FolderAccess.h"
#include "platform/LaunchLocks.h"
#include "platform/RunningApplications.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <optional>

class Clock;
class LineSink;
class Workspace;

// What the helper works with, made once by the composition root.
struct WorkspaceHelperServices {
    Workspace& workspace;
    RunningApplications& running;
    FolderAccess& access;
    Clock& clock;
    LineSink& lines;                    // "Error during file opening: ..." and the like
    FolderAccessPanel* panel = nullptr; // none: every request for a folder is declined
    LaunchLocks* launchLocks = nullptr; // none: launches of one application are not kept apart
};

// The program's one layer over the workspace: launches or activates an
// application, waits until it has finished launching, hands it files
// (asking for folder access where that can help) and opens links with a
// chosen application, falling back to the default handler.
//
// Items travel with the start of a process, so an application that is not
// running is started once, with its items; starting it bare and handing the
// items over afterwards would leave an empty second instance behind.
// Every pause goes through the clock. Throws WorkspaceError.
class WorkspaceHelper {
public:
    static constexpr std::chrono::nanoseconds pollDelays[] = {
        std::chrono::milliseconds(100), std::chrono::milliseconds(200),
        std::chrono::milliseconds(300), std::chrono::milliseconds(500),
        std::chrono::milliseconds(1000)};
    static constexpr double launchLimitSeconds = 10.0;
    static constexpr std::chrono::nanoseconds pauseAfterActivation = std::chrono::milliseconds(100);
    static constexpr std::chrono::nanoseconds pauseAfterLaunch = std::chrono::milliseconds(500);

    explicit WorkspaceHelper(const WorkspaceHelperServices& services);
    // The window gives the panel once it exists; none: requests are declined.
    void setFolderAccessPanel(FolderAccessPanel* panel) { m_services.panel = panel; }

    // The location of the installed application with this identifier, if any.
    std::optional<QUrl> urlForApplication(const QString& bundleId) const;
    bool fileExists(const QString& path) const;
    QCoro::Task<bool> isRunning(QString bundleId);
    // Those of the applications that firm signs show running, in the order given.
    QCoro::Task<QStringList> runningAmong(QStringList bundleIds);
    // The application can be handed links itself (else they go to their default handlers).
    bool takesLinks(const QUrl& location) const;

    // Makes the check whether the application runs and its start or
    // activation one step: while the hold lives, no other launch of it, in
    // this process or another, gets one. What runs is looked at anew after it
    // is taken. None when there are no locks.
    QCoro::Task<LaunchHold> holdLaunch(QString bundleId, CancellationToken cancel = {});
    // Begins a launch of the application whose caller has something else to
    // do first, none of it opening anything: takes its launch lock if that
    // is free at once, then starts the look at what runs and the load of its
    // entry on workers, so that both are ready when the launch goes on. The
    // hold is then the launch's (in place of holdLaunch's). None when the
    // lock is busy (the launch waits for it as usual) or the application is
    // not installed.
    std::optional<LaunchHold> beginLaunch(const QString& bundleId);

    // Every operation that waits takes a token: once it trips, the operation
    // ends at its next suspension with CancellationError and touches nothing
    // after it, and the desktop is told that launches still starting were
    // given up.

    // Activates the application when it runs, else starts it.
    QCoro::Task<> openApplication(QUrl location, CancellationToken cancel = {});
    // Returns once the application has finished launching; throws
    // appLaunchTimeout after 10 s of polling.
    QCoro::Task<> waitForAppLaunch(QString bundleId, CancellationToken cancel = {});
    // Hands files to the application, starting it with them when it is not
    // running. An empty list only makes the application ready.
    QCoro::Task<> open(QList<QUrl> urls, QUrl location, CancellationToken cancel = {});
    // Opens one link with the application, else with the default handler.
    // An application that cannot take links is made ready without it, and
    // the link goes to the default handler for its scheme. Not thrown but
    // returned: the link when it is not valid or nothing opened it.
    QCoro::Task<LinkFailures> openWithURL(QString link, std::optional<QString> bundleId,
                                          CancellationToken cancel = {});
    // Hands several links over: to an application that is not running all of
    // them with one start (throws the errors of a failed start), to a running
    // one each as openWithURL does. Returns the links that were not opened.
    QCoro::Task<LinkFailures> openLinks(QStringList links, QUrl location,
                                        CancellationToken cancel = {});
    // Asks the user for the folder to grant, starting beside `folder`.
    QCoro::Task<QUrl> requestFolderAccess(QUrl folder, CancellationToken cancel = {});

    static QString normalizedURLString(const QString& text);

    LineSink& lines() { return m_services.lines; }

private:
    QCoro::Task<std::optional<RunningApplication>> runningApplication(QUrl location,
                                                                      CancellationToken cancel);
    QCoro::Task<bool> hasFinishedLaunching(QString bundleId, CancellationToken cancel);
    std::optional<QUrl> firstRefused(const QList<QUrl>& urls) const;
    QCoro::Task<> openFiles(QList<QUrl> urls, QUrl location, CancellationToken cancel);
    QCoro::Task<> startWithItems(QUrl location, QList<QUrl> items, CancellationToken cancel);
    QCoro::Task<> handOver(QUrl location, QList<QUrl> items, CancellationToken cancel);
    QCoro::Task<> openLinkWithApplication(QUrl url, QUrl location, CancellationToken cancel);
    QCoro::Task<LinkFailures> openInsteadOfApplication(QString link, QUrl url, QUrl location,
                                                       CancellationToken cancel);
    QCoro::Task<LinkFailures> openWithDefaultHandler(QString link, QUrl url,
                                                     CancellationToken cancel);
    static LinkFailure invalidLink(const QString& link);

    WorkspaceHelperServices m_services;
};
