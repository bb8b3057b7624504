#pragma once

#include "RecordedLines.h"
#include "platform/FolderAccess.h"
#include "platform/RunningApplications.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <functional>

class FakeClock;

// A desktop in memory: installed applications, their processes, the files
// that exist, every launch and activation, with switches for failures.
class FakeDesktop final : public Workspace, public RunningApplications {
public:
    struct Launch {
        QString bundleId;
        QList<QUrl> items;
        std::chrono::nanoseconds at;
        CancellationToken cancel;
    };

    explicit FakeDesktop(FakeClock& clock) : m_clock(clock) {}

    static QUrl locationOf(const QString& bundleId);
    void install(const QString& bundleId) { m_installed.insert(bundleId); }
    // A running application; unfinished ones finish after `checksToFinish` checks
    // (never when negative).
    void setRunning(const QString& bundleId, int checksToFinish = 0);
    void setLaunchFailure(const QString& bundleId, const QString& reason) {
        m_failures.insert(bundleId, reason);
    }
    // What a launch leaves behind: by default a running, finished application.
    void setChecksToFinishAfterLaunch(int checks) { m_checksAfterLaunch = checks; }
    // An application whose launch throws something other than a WorkspaceError.
    void setLaunchThrows(const QString& bundleId) { m_throwing.insert(bundleId); }
    // An application that can be handed files only.
    void setTakesNoLinks(const QString& bundleId) { m_noLinks.insert(bundleId); }
    void addFile(const QString& path) { m_files.insert(path); }
    void setDefaultHandlerFailure(const QString& reason) { m_defaultFailure = reason; }

    const QList<Launch>& launches() const { return m_launches; }
    QStringList launchedIds() const;
    const QStringList& activations() const { return m_activations; }
    const QList<QUrl>& defaultOpens() const { return m_defaultOpens; }
    int finishedChecks(const QString& bundleId) const { return m_checks.value(bundleId); }
    // Called at each launch, before it is recorded.
    std::function<void(const Launch&)> onLaunch;

    // Workspace
    std::optional<QUrl> urlForApplication(const QString& bundleId) const override;
    std::optional<QString> bundleIdentifier(const QUrl& location) const override;
    bool fileExists(const QString& path) const override;
    bool takesLinks(const QUrl& location) const override;
    QCoro::Task<std::optional<QString>> launch(QUrl location, QList<QUrl> items,
                                               CancellationToken cancel) override;
    QCoro::Task<std::optional<QString>> openWithDefaultHandler(QUrl url,
                                                               CancellationToken cancel) override;

    // RunningApplications
    QCoro::Task<QList<RunningApplication>> withBundleIdentifier(QString bundleId) override;
    QCoro::Task<bool> isFinishedLaunching(RunningApplication application) override;
    QCoro::Task<> activate(RunningApplication application) override;
    QCoro::Task<QStringList> runningAmong(QStringList bundleIds) override;

private:
    FakeClock& m_clock;
    QSet<QString> m_installed;
    QHash<QString, int> m_running; // checks still needed to finish; < 0: never
    QHash<QString, QString> m_failures;
    QSet<QString> m_throwing;
    QSet<QString> m_noLinks;
    QHash<QString, int> m_checks;
    QSet<QString> m_files;
    int m_checksAfterLaunch = 0;
    std::optional<QString> m_defaultFailure;
    QList<Launch> m_launches;
    QStringList m_activations;
    QList<QUrl> m_defaultOpens;
};

// Files the program may read, and the grants of a sandbox.
class FakeFolderAccess final : public FolderAccess {
public:
    bool sandboxed = false;
    QSet<QString> unreadable; // paths refused until a grant covers them
    bool grantsWork = true;
    QList<QUrl> started;
    QList<QUrl> stopped;

    bool isSandboxed() const override { return sandboxed; }
    bool canRead(const QString& path) const override;
    QString whyUnreadable(const QString& path) const override {
        return canRead(path) ? QString() : QStringLiteral("Permission denied");
    }
    bool startAccessing(const QUrl& folder) override;
    void stopAccessing(const QUrl& folder) override;

private:
    QList<QUrl> m_held;
};

// A folder panel that answers at once with a preset choice.
class FakeFolderPanel final : public FolderAccessPanel {
public:
    std::optional<QUrl> answer;
    QList<FolderAccessRequest> requests;
    QCoro::Task<std::optional<QUrl>> chooseFolder(FolderAccessRequest request) override;
};
