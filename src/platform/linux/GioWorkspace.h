#pragma once

#include "platform/Workspace.h"

class LaunchedProcesses;

// The workspace over desktop entries, launched through GIO. Launched
// processes are detached from this one: a session of their own, standard
// streams on /dev/null, the home folder as working folder unless the entry
// sets Path. Nothing goes through a shell: GIO expands the entry's field
// codes into the argument list.
class GioWorkspace final : public Workspace {
public:
    explicit GioWorkspace(LaunchedProcesses& launched);

    std::optional<QUrl> urlForApplication(const QString& bundleId) const override;
    std::optional<QString> bundleIdentifier(const QUrl& location) const override;
    bool fileExists(const QString& path) const override;
    QCoro::Task<std::optional<QString>> launch(QUrl location, QList<QUrl> items) override;
    QCoro::Task<std::optional<QString>> openWithDefaultHandler(QUrl url) override;

private:
    LaunchedProcesses& m_launched;
};
