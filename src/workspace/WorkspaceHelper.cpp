#include "WorkspaceHelper.h"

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

QUrl containingFolder(const QUrl& file) {
    return QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
}

QUrl parentFolder(const QUrl& folder) {
    return QUrl::fromLocalFile(QDir::cleanPath(folder.toLocalFile() + QStringLiteral("/..")));
}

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

WorkspaceHelper::WorkspaceHelper(const WorkspaceHelperServices& services) : m_services(services) {}

std::optional<QUrl> WorkspaceHelper::urlForApplication(const QString& bundleId) const {
    return m_services.workspace.urlForApplication(bundleId);
}

bool WorkspaceHelper::fileExists(const QString& path) const {
    return m_services.workspace.fileExists(path);
}

QCoro::Task<bool> WorkspaceHelper::isRunning(QString bundleId) {
    const QList<RunningApplication> running =
        co_await m_services.running.withBundleIdentifier(std::move(bundleId));
    co_return !running.isEmpty();
}

QCoro::Task<std::optional<RunningApplication>> WorkspaceHelper::runningApplication(QUrl location) {
    const auto bundleId = m_services.workspace.bundleIdentifier(location);
    if (!bundleId || bundleId->isEmpty())
        co_return std::nullopt;
    const QList<RunningApplication> running =
        co_await m_services.running.withBundleIdentifier(*bundleId);
    if (running.isEmpty())
        co_return std::nullopt;
    co_return running.first();
}

QCoro::Task<bool> WorkspaceHelper::hasFinishedLaunching(QString bundleId) {
    const QList<RunningApplication> running =
        co_await m_services.running.withBundleIdentifier(std::move(bundleId));
    if (running.isEmpty())
        co_return false;
    const bool finished = co_await m_services.running.isFinishedLaunching(running.first());
    co_return finished;
}

std::optional<QUrl> WorkspaceHelper::firstRefused(const QList<QUrl>& urls) const {
    const auto refused = std::find_if(urls.begin(), urls.end(), [this](const QUrl& url) {
        return url.isLocalFile() && !m_services.access.canRead(url.toLocalFile());
    });
    if (refused == urls.end())
        return std::nullopt;
    return *refused;
}

// --- Applications ---------------------------------------------------------------

QCoro::Task<> WorkspaceHelper::openApplication(QUrl location) {
    if (!m_services.workspace.fileExists(pathOf(location)))
        throw WorkspaceError::appNotFound(pathOf(location));
    const std::optional<RunningApplication> running = co_await runningApplication(location);
    if (running) {
        co_await m_services.running.activate(*running);
        co_return;
    }
    const QList<QUrl> noItems;
    co_await startWithItems(location, noItems);
}

QCoro::Task<> WorkspaceHelper::startWithItems(QUrl location, QList<QUrl> items) {
    if (!m_services.workspace.fileExists(pathOf(location)))
        throw WorkspaceError::appNotFound(pathOf(location));
    const std::optional<QString> failure = co_await m_services.workspace.launch(location, items);
    if (failure)
        throw WorkspaceError::openFailed(*failure);
}

QCoro::Task<> WorkspaceHelper::handOver(QUrl location, QList<QUrl> items) {
    // A running application gets its entry started again with the items;
    // single-instance applications forward them to the running instance.
    const std::optional<QString> failure = co_await m_services.workspace.launch(location, items);
    if (failure)
        throw WorkspaceError::openFailed(*failure);
}

QCoro::Task<> WorkspaceHelper::waitForAppLaunch(QString bundleId) {
    const bool finishedAtOnce = co_await hasFinishedLaunching(bundleId);
    if (finishedAtOnce)
        co_return;
    double waited = 0.0;
    std::chrono::nanoseconds delay = pollDelays[0];
    for (;;) {
        co_await m_services.clock.sleep(delay);
        waited += inSeconds(delay);
        if (waited >= launchLimitSeconds)
            throw WorkspaceError::appLaunchTimeout(bundleId);
        const bool finished = co_await hasFinishedLaunching(bundleId);
        if (finished)
            co_return;
        delay = pollDelays[std::min(int(waited), 4)];
    }
}

// --- Files ------------------------------------------------------------------------

QCoro::Task<> WorkspaceHelper::open(QList<QUrl> urls, QUrl location) {
    try {
        co_await openFiles(urls, location);
    } catch (const WorkspaceError& error) {
        m_services.lines.writeLine(QStringLiteral("Error during file opening: ") +
                                   error.errorDescription());
        throw;
    }
}

QCoro::Task<> WorkspaceHelper::openFiles(QList<QUrl> urls, QUrl location) {
    const std::optional<RunningApplication> running = co_await runningApplication(location);
    if (running) {
        co_await m_services.running.activate(*running);
        co_await m_services.clock.sleep(pauseAfterActivation);
        if (urls.isEmpty())
            co_return;
    }

    const std::optional<QUrl> refused = firstRefused(urls);
    if (refused && !m_services.access.isSandboxed()) {
        // No panel can change what the user may read: the application is made
        // ready as usual, and the refusal ends the hand-over.
        if (!running) {
            const QList<QUrl> noItems;
            co_await startWithItems(location, noItems);
            co_await m_services.clock.sleep(pauseAfterLaunch);
        }
        throw WorkspaceError::fileAccessDenied(containingFolder(*refused));
    }

    std::optional<QUrl> granted;
    if (refused) {
        const QUrl folder = containingFolder(*refused);
        const QUrl chosen = co_await requestFolderAccess(folder);
        if (!m_services.access.startAccessing(chosen))
            throw WorkspaceError::fileAccessDenied(chosen);
        granted = chosen;
    }

    // Access obtained through the panel lasts for this hand-over only.
    std::exception_ptr failure;
    try {
        if (running) {
            co_await handOver(location, urls);
        } else {
            co_await startWithItems(location, urls);
            co_await m_services.clock.sleep(pauseAfterLaunch);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (granted)
        m_services.access.stopAccessing(*granted);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<QUrl> WorkspaceHelper::requestFolderAccess(QUrl folder) {
    FolderAccessRequest request;
    request.message = QStringLiteral("Grant access to files");
    request.prompt = QStringLiteral("Grant Access");
    request.directory = parentFolder(folder);
    if (!m_services.panel)
        throw WorkspaceError::fileAccessDenied(folder);
    const std::optional<QUrl> chosen = co_await m_services.panel->chooseFolder(request);
    if (!chosen || chosen->isEmpty())
        throw WorkspaceError::fileAccessDenied(folder);
    co_return *chosen;
}

// --- Links ------------------------------------------------------------------------

QString WorkspaceHelper::normalizedURLString(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        return text;
    return QStringLiteral("https://") + text;
}

QCoro::Task<> WorkspaceHelper::openWithURL(QString link, std::optional<QString> bundleId) {
    const std::optional<QUrl> url = linkUrl(normalizedURLString(link));
    if (!url) {
        m_services.lines.writeLine(QStringLiteral("Invalid URL: ") + link);
        co_return;
    }
    const std::optional<QUrl> location =
        bundleId ? m_services.workspace.urlForApplication(*bundleId) : std::nullopt;
    if (!location) {
        co_await openWithDefaultHandler(*url);
        co_return;
    }
    std::optional<QString> failure;
    try {
        co_await openLinkWithApplication(*url, *location);
    } catch (const WorkspaceError& error) {
        failure = error.errorDescription();
    }
    if (failure) {
        m_services.lines.writeLine(QStringLiteral("Failed to open URL with browser: ") + *failure);
        co_await openWithDefaultHandler(*url);
    }
}

QCoro::Task<> WorkspaceHelper::openLinkWithApplication(QUrl url, QUrl location) {
    const QList<QUrl> items{url};
    const std::optional<RunningApplication> running = co_await runningApplication(location);
    if (running) {
        co_await openApplication(location);
        co_await m_services.clock.sleep(pauseAfterLaunch);
        co_await handOver(location, items);
    } else {
        co_await startWithItems(location, items);
        co_await m_services.clock.sleep(pauseAfterLaunch);
    }
}

QCoro::Task<> WorkspaceHelper::openLinks(QStringList links, QUrl location) {
    const auto bundleId = m_services.workspace.bundleIdentifier(location);
    std::optional<RunningApplication> running;
    if (bundleId)
        running = co_await runningApplication(location);
    if (running) {
        for (const QString& link : links)
            co_await openWithURL(link, bundleId);
        co_return;
    }
    QList<QUrl> urls;
    for (const QString& link : links) {
        if (const auto url = linkUrl(normalizedURLString(link)))
            urls.append(*url);
        else
            m_services.lines.writeLine(QStringLiteral("Invalid URL: ") + link);
    }
    co_await startWithItems(location, urls);
    co_await m_services.clock.sleep(pauseAfterLaunch);
}

QCoro::Task<> WorkspaceHelper::openWithDefaultHandler(QUrl url) {
    const std::optional<QString> failure =
        co_await m_services.workspace.openWithDefaultHandler(url);
    if (failure)
        qCWarning(trovendaleLog) << "No default handler opened" << url.toString() << *failure;
}
