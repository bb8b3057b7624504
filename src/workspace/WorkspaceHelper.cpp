/*
 * Carries out launches, file hand-overs and link openings as coroutines over the services it is
 * given. Most operations first ask `runningApplication` whether the target runs: if so it is
 * activated and gets its items through `handOver`, else `startWithItems` starts it with them.
 * Launch failures come back from the workspace as text and are thrown here as WorkspaceError; the
 * link operations turn some of them into a fallback to the default handler and return what still
 * failed. The launch lock is not taken inside these operations: a caller takes it first, with
 * `holdLaunch` or `beginLaunch`.
 */
#include "WorkspaceHelper.h"

#include "LinkInput.h"
#include "WorkspaceError.h"
#include "platform/Clock.h"
#include "platform/LineSink.h"
#include "platform/LogChannel.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace {

double inSeconds(std::chrono::nanoseconds duration) {
    return std::chrono::duration<double>(duration).count();
}

// Works on the path alone: /a/b/c.txt gives /a/b.
QUrl containingFolder(const QUrl& file) {
    return QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
}

// Lexical as well: /a/b becomes /a/b/.., which cleans to /a.
QUrl parentFolder(const QUrl& folder) {
    return QUrl::fromLocalFile(QDir::cleanPath(folder.toLocalFile() + QStringLiteral("/..")));
}

// toLocalFile() is empty for a URL that is not a file URL, so the plain path stands in there.
QString pathOf(const QUrl& location) {
    return location.isLocalFile() ? location.toLocalFile() : location.path();
}

std::optional<QUrl> linkUrl(const QString& normalized) {
    const QUrl url(normalized, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

// The struct is copied, but its references are not: the services must outlive the helper. A panel
// set later changes this copy only.
WorkspaceHelper::WorkspaceHelper(const WorkspaceHelperServices& services) : m_services(services) {}

std::optional<QUrl> WorkspaceHelper::urlForApplication(const QString& bundleId) const {
    return m_services.workspace.urlForApplication(bundleId);
}

bool WorkspaceHelper::fileExists(const QString& path) const {
    return m_services.workspace.fileExists(path);
}

// The coroutines here take their arguments by value, because a reference parameter could dangle
// once the caller goes on while the coroutine is suspended.
QCoro::Task<bool> WorkspaceHelper::isRunning(QString bundleId) {
    const QList<RunningApplication> running =
        co_await m_services.running.withBundleIdentifier(std::move(bundleId));
    co_return !running.isEmpty();
}

QCoro::Task<LaunchHold> WorkspaceHelper::holdLaunch(QString bundleId, CancellationToken cancel) {
    // Without locks the caller gets an empty hold, and earlier readings of what runs stay in use.
    if (!m_services.launchLocks)
        co_return LaunchHold{};
    LaunchHold hold = co_await m_services.launchLocks->hold(std::move(bundleId), cancel);
    // Another process may have started it while this one waited, after its
    // last look at what runs.
    m_services.running.forgetReadings();
    co_return hold;
}

std::optional<LaunchHold> WorkspaceHelper::beginLaunch(const QString& bundleId) {
    // Looked up before the lock is tried, so an application that is not installed never occupies
    // one.
    const std::optional<QUrl> location = m_services.workspace.urlForApplication(bundleId);
    if (!location)
        return std::nullopt;
    // Two cases must stay apart: no locks at all gives an empty hold and the launch is still
    // prepared, while a busy lock gives none and nothing is prepared.
    std::optional<LaunchHold> hold =
        m_services.launchLocks ? m_services.launchLocks->tryHold(bundleId) : LaunchHold{};
    if (!hold)
        return std::nullopt;
    // As after holdLaunch: what runs is looked at only once the hold is taken.
    m_services.running.forgetReadings();
    // Comes after forgetReadings, so that the look begun early is not among the readings dropped.
    m_services.running.expectQuestion();
    m_services.workspace.expectLaunch(*location);
    return hold;
}

QCoro::Task<QStringList> WorkspaceHelper::runningAmong(QStringList bundleIds) {
    const QStringList running = co_await m_services.running.runningAmong(std::move(bundleIds));
    co_return running;
}

QCoro::Task<std::optional<RunningApplication>>
WorkspaceHelper::runningApplication(QUrl location, CancellationToken cancel) {
    const auto bundleId = m_services.workspace.bundleIdentifier(location);
    // Without an ID the processes cannot be matched, so the application counts as not running and
    // callers go on to start it.
    if (!bundleId || bundleId->isEmpty())
        co_return std::nullopt;
    // A start usually follows: its entry loads while the processes are read.
    m_services.workspace.expectLaunch(location);
    const QList<RunningApplication> running =
        co_await m_services.running.withBundleIdentifier(*bundleId);
    // The query takes no token, so a cancellation during it is noticed only here, before the
    // caller acts on the answer.
    cancel.throwIfCancelled();
    if (running.isEmpty())
        co_return std::nullopt;
    // Where several instances run, the first reported is the one that gets activated.
    co_return running.first();
}

QCoro::Task<bool> WorkspaceHelper::hasFinishedLaunching(QString bundleId,
                                                        CancellationToken cancel) {
    const QList<RunningApplication> running =
        co_await m_services.running.withBundleIdentifier(std::move(bundleId));
    cancel.throwIfCancelled();
    // False covers both "not running yet" and "still starting"; `waitForAppLaunch` polls on in
    // either case.
    if (running.isEmpty())
        co_return false;
    const bool finished = co_await m_services.running.isFinishedLaunching(running.first());
    cancel.throwIfCancelled();
    co_return finished;
}

// Finds the first local file, in list order, that cannot be read. Other URLs are passed over,
// since read access is a question about local paths only.
std::optional<QUrl> WorkspaceHelper::firstRefused(const QList<QUrl>& urls) const {
    const auto refused = std::find_if(urls.begin(), urls.end(), [this](const QUrl& url) {
        return url.isLocalFile() && !m_services.access.canRead(url.toLocalFile());
    });
    if (refused == urls.end())
        return std::nullopt;
    return *refused;
}

// --- Applications ---------------------------------------------------------------

QCoro::Task<> WorkspaceHelper::openApplication(QUrl location, CancellationToken cancel) {
    // Checked before the running test, so an application whose entry is gone is reported as not
    // found even while it runs.
    if (!m_services.workspace.fileExists(pathOf(location)))
        throw WorkspaceError::appNotFound(pathOf(location));
    const std::optional<RunningApplication> running = co_await runningApplication(location, cancel);
    if (running) {
        co_await m_services.running.activate(*running);
        cancel.throwIfCancelled();
        co_return;
    }
    const QList<QUrl> noItems;
    co_await startWithItems(location, noItems, cancel);
}

QCoro::Task<> WorkspaceHelper::startWithItems(QUrl location, QList<QUrl> items,
                                              CancellationToken cancel) {
    if (!m_services.workspace.fileExists(pathOf(location)))
        throw WorkspaceError::appNotFound(pathOf(location));
    // The launch reports failure as a returned text, not by throwing. Cancellation is tested
    // before that text, so a launch that was given up ends as cancelled and not as openFailed.
    const std::optional<QString> failure =
        co_await m_services.workspace.launch(location, items, cancel);
    cancel.throwIfCancelled();
    if (failure)
        throw WorkspaceError::openFailed(*failure);
}

// Unlike `startWithItems` it does not check that the entry exists; a failure shows only in what
// the launch returns.
QCoro::Task<> WorkspaceHelper::handOver(QUrl location, QList<QUrl> items,
                                        CancellationToken cancel) {
    // A running application gets its entry started again with the items;
    // single-instance applications forward them to the running instance.
    const std::optional<QString> failure =
        co_await m_services.workspace.launch(location, items, cancel);
    cancel.throwIfCancelled();
    if (failure)
        throw WorkspaceError::openFailed(*failure);
}

QCoro::Task<> WorkspaceHelper::waitForAppLaunch(QString bundleId, CancellationToken cancel) {
    const bool finishedAtOnce = co_await hasFinishedLaunching(bundleId, cancel);
    if (finishedAtOnce)
        co_return;
    // Adds up the sleeps only, not the time the checks take, so the real wait can be longer than
    // launchLimitSeconds.
    double waited = 0.0;
    std::chrono::nanoseconds delay = pollDelays[0];
    for (;;) {
        co_await m_services.clock.sleep(delay, cancel);
        waited += inSeconds(delay);
        // Tested right after the sleep: once the limit is reached it throws without a last look at
        // the application.
        if (waited >= launchLimitSeconds)
            throw WorkspaceError::appLaunchTimeout(bundleId);
        const bool finished = co_await hasFinishedLaunching(bundleId, cancel);
        if (finished)
            co_return;
        // The whole seconds waited so far choose the next delay, so polling slows down: at 0.7 s
        // the index is 0 and the delay 100 ms, at 2.4 s it is 2 and 300 ms. The cap of 4 keeps the
        // index inside the array, so from 4 s on each delay is 1 s.
        delay = pollDelays[std::min(int(waited), 4)];
    }
}

// --- Files ------------------------------------------------------------------------

QCoro::Task<> WorkspaceHelper::open(QList<QUrl> urls, QUrl location, CancellationToken cancel) {
    // Only a WorkspaceError gets a line in the output; other exceptions, such as a cancellation,
    // pass straight through. The error is rethrown, so the caller still has to handle it.
    try {
        co_await openFiles(urls, location, cancel);
    } catch (const WorkspaceError& error) {
        m_services.lines.writeLine(QStringLiteral("Error during file opening: ") +
                                   error.errorDescription());
        throw;
    }
}

// Works in a fixed order: activate a running application, settle read access, then deliver the
// files. An application that is not running is not started before access is settled, because its
// files must go with that start.
QCoro::Task<> WorkspaceHelper::openFiles(QList<QUrl> urls, QUrl location,
                                         CancellationToken cancel) {
    const std::optional<RunningApplication> running = co_await runningApplication(location, cancel);
    if (running) {
        co_await m_services.running.activate(*running);
        co_await m_services.clock.sleep(pauseAfterActivation, cancel);
        // Activation was all there was to do. With an empty list and nothing running, the code
        // goes on instead: no file is refused, and the start below runs without items.
        if (urls.isEmpty())
            co_return;
    }

    const std::optional<QUrl> refused = firstRefused(urls);
    if (refused && !m_services.access.isSandboxed()) {
        // No panel can change what the user may read: the application is made
        // ready as usual, and the refusal ends the hand-over.
        if (!running) {
            const QList<QUrl> noItems;
            co_await startWithItems(location, noItems, cancel);
            co_await m_services.clock.sleep(pauseAfterLaunch, cancel);
        }
        // The error carries the folder, not the file: for /a/b/c.txt the message names "b".
        throw WorkspaceError::fileAccessDenied(containingFolder(*refused));
    }

    // Set only once access has really started, so that stopAccessing is called exactly when there
    // is something to stop.
    std::optional<QUrl> granted;
    if (refused) {
        const QUrl folder = containingFolder(*refused);
        const QUrl chosen = co_await requestFolderAccess(folder, cancel);
        if (!m_services.access.startAccessing(chosen))
            throw WorkspaceError::fileAccessDenied(chosen);
        granted = chosen;
    }

    // Access obtained through the panel lasts for this hand-over only.
    std::exception_ptr failure;
    // The exception is kept rather than left to escape, so that access is given back on failure
    // and cancellation too, before the caller sees the error.
    try {
        if (running) {
            co_await handOver(location, urls, cancel);
        } else {
            co_await startWithItems(location, urls, cancel);
            co_await m_services.clock.sleep(pauseAfterLaunch, cancel);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (granted)
        m_services.access.stopAccessing(*granted);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<QUrl> WorkspaceHelper::requestFolderAccess(QUrl folder, CancellationToken cancel) {
    FolderAccessRequest request;
    request.message = QStringLiteral("Grant access to files");
    request.prompt = QStringLiteral("Grant Access");
    // The panel opens one level up, so that the wanted folder itself can be picked: for /a/b it
    // starts in /a.
    request.directory = parentFolder(folder);
    if (!m_services.panel)
        throw WorkspaceError::fileAccessDenied(folder);
    const std::optional<QUrl> chosen = co_await m_services.panel->chooseFolder(request);
    cancel.throwIfCancelled();
    // Closing the panel without a choice counts as a refusal, the same as having no panel. The
    // error names the folder that was asked for.
    if (!chosen || chosen->isEmpty())
        throw WorkspaceError::fileAccessDenied(folder);
    co_return *chosen;
}

// --- Links ------------------------------------------------------------------------

QString WorkspaceHelper::normalizedURLString(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // "localhost:8080" parses with "localhost" as its scheme; it is a host.
    if (url.isValid() && !url.scheme().isEmpty() && !LinkInput::isHostAndPort(text))
        return text;
    return QStringLiteral("https://") + text;
}

bool WorkspaceHelper::takesLinks(const QUrl& location) const {
    return m_services.workspace.takesLinks(location);
}

QCoro::Task<LinkFailures> WorkspaceHelper::openWithURL(QString link,
                                                       std::optional<QString> bundleId,
                                                       CancellationToken cancel) {
    const std::optional<QUrl> url = linkUrl(normalizedURLString(link));
    if (!url)
        co_return LinkFailures{invalidLink(link)};
    // No ID and an ID that is not installed end alike: the link goes to the default handler.
    const std::optional<QUrl> location =
        bundleId ? m_services.workspace.urlForApplication(*bundleId) : std::nullopt;
    if (!location)
        co_return co_await openWithDefaultHandler(link, *url, cancel);
    const bool takes = m_services.workspace.takesLinks(*location);
    // The text is carried out of the handler because C++ does not allow co_await inside a catch
    // block, and the fallback has to be awaited. Cancellation is not caught, so it does not set
    // off the fallback.
    std::optional<QString> failure;
    try {
        if (takes) {
            co_await openLinkWithApplication(*url, *location, cancel);
        } else {
            co_await openApplication(*location, cancel);
            co_await m_services.clock.sleep(pauseAfterLaunch, cancel);
        }
    } catch (const WorkspaceError& error) {
        failure = error.errorDescription();
    }
    // Must come before the test of `takes`: it returns, so a link whose application could not be
    // opened goes to the default handler once, not twice. The application's own failure is only
    // written out; the link counts as failed only if the default handler fails as well.
    if (failure) {
        m_services.lines.writeLine(QStringLiteral("Failed to open URL with browser: ") + *failure);
        co_return co_await openWithDefaultHandler(link, *url, cancel);
    }
    if (!takes)
        co_return co_await openInsteadOfApplication(link, *url, *location, cancel);
    co_return LinkFailures{};
}

QCoro::Task<> WorkspaceHelper::openLinkWithApplication(QUrl url, QUrl location,
                                                       CancellationToken cancel) {
    const QList<QUrl> items{url};
    const std::optional<RunningApplication> running = co_await runningApplication(location, cancel);
    // The running application is brought forward first and given a pause, then its entry is
    // launched again with the link. `openApplication` looks at the processes once more, so one
    // that has quit in between is started instead.
    if (running) {
        co_await openApplication(location, cancel);
        co_await m_services.clock.sleep(pauseAfterLaunch, cancel);
        co_await handOver(location, items, cancel);
    } else {
        co_await startWithItems(location, items, cancel);
        co_await m_services.clock.sleep(pauseAfterLaunch, cancel);
    }
}

// An entry whose Exec takes only files, or nothing, would drop the link or
// refuse to start with it: the application is made ready without it, and the
// link goes to the handler of its scheme, so that it is never lost.
QCoro::Task<LinkFailures> WorkspaceHelper::openInsteadOfApplication(QString link, QUrl url,
                                                                    QUrl location,
                                                                    CancellationToken cancel) {
    // Only names the application in the message; without an ID its path is used.
    const auto bundleId = m_services.workspace.bundleIdentifier(location);
    m_services.lines.writeLine(
        QStringLiteral("%1 cannot take links itself; opening %2 with its default handler")
            .arg(bundleId.value_or(pathOf(location)), url.toString()));
    co_return co_await openWithDefaultHandler(link, url, cancel);
}

QCoro::Task<LinkFailures> WorkspaceHelper::openLinks(QStringList links, QUrl location,
                                                     CancellationToken cancel) {
    const auto bundleId = m_services.workspace.bundleIdentifier(location);
    std::optional<RunningApplication> running;
    if (bundleId)
        running = co_await runningApplication(location, cancel);
    LinkFailures failures;
    if (running) {
        // One at a time, because `openWithURL` checks each link and has its own fallback: a link
        // that fails is added to the list and the next is still tried.
        for (const QString& link : links)
            failures.append(co_await openWithURL(link, bundleId, cancel));
        co_return failures;
    }
    // Keeps the text as it was given beside the parsed URL, so that a later failure can name the
    // link the way the user wrote it.
    QList<QPair<QString, QUrl>> valid;
    for (const QString& link : links) {
        if (const auto url = linkUrl(normalizedURLString(link)))
            valid.append({link, *url});
        else
            failures.append(invalidLink(link));
    }
    if (m_services.workspace.takesLinks(location)) {
        QList<QUrl> urls;
        for (const auto& [link, url] : valid)
            urls.append(url);
        // One start for all links. It runs even if none was valid, and then starts the application
        // without items. A failed start throws here, with no fallback to the default handler.
        co_await startWithItems(location, urls, cancel);
        co_await m_services.clock.sleep(pauseAfterLaunch, cancel);
        co_return failures;
    }
    co_await openApplication(location, cancel);
    co_await m_services.clock.sleep(pauseAfterLaunch, cancel);
    // The application is up by now, so each link needs only its default handler. These failures
    // follow those of the invalid links, so the list need not match the order given.
    for (const auto& [link, url] : valid)
        failures.append(co_await openInsteadOfApplication(link, url, location, cancel));
    co_return failures;
}

// The last place a link can go: when no application takes it, it is lost,
// and that is a failure of the launch, not a note in the log.
QCoro::Task<LinkFailures> WorkspaceHelper::openWithDefaultHandler(QString link, QUrl url,
                                                                  CancellationToken cancel) {
    const std::optional<QString> failure =
        co_await m_services.workspace.openWithDefaultHandler(url, cancel);
    // A cancelled opening must not be reported as a lost link, so this comes before the failure is
    // looked at.
    cancel.throwIfCancelled();
    if (!failure)
        co_return LinkFailures{};
    qCWarning(trovendaleLog) << "No default handler opened" << url.toString() << *failure;
    co_return LinkFailures{
        {link,
         UserText::translated("WorkspaceHelper",
                              QT_TRANSLATE_NOOP("WorkspaceHelper", "no application opens %1 (%2)"),
                              {url.toString(), *failure})}};
}

// Builds the entry without logging or throwing, so one bad link does not stop the others.
LinkFailure WorkspaceHelper::invalidLink(const QString& link) {
    return {link,
            UserText::translated("WorkspaceHelper",
                                 QT_TRANSLATE_NOOP("WorkspaceHelper", "it is not a valid link"))};
}
