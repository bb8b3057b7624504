#pragma once

#include "platform/Workspace.h"

class DesktopSignals;
class LaunchedProcesses;

// The workspace over desktop entries, launched through GIO. Launched
// processes are detached from this one: a session of their own, standard
// streams on /dev/null, the home folder as working folder unless the entry
// sets Path; each is this process's child until it ends, and is reaped then. Nothing goes through a
// shell: GIO expands the entry's field codes into the argument list. With the desktop's signals,
// launches carry startup IDs and each process gets a systemd scope of its own. GIO loads entries
// and looks up default handlers on worker threads: its first load indexes every application folder,
// which the main thread does not wait for.
class GioWorkspace final : public Workspace {
public:
    explicit GioWorkspace(LaunchedProcesses& launched, DesktopSignals* signals = nullptr);

    std::optional<QUrl> urlForApplication(const QString& bundleId) const override;
    std::optional<QString> bundleIdentifier(const QUrl& location) const override;
    bool fileExists(const QString& path) const override;
    bool takesLinks(const QUrl& location) const override;
    void expectLaunch(const QUrl& location) override;
    QCoro::Task<std::optional<QString>> launch(QUrl location, QList<QUrl> items,
                                               CancellationToken cancel) override;
    QCoro::Task<std::optional<QString>> openWithDefaultHandler(QUrl url,
                                                               CancellationToken cancel) override;

private:
    LaunchedProcesses& m_launched;
    DesktopSignals* m_signals;
};
