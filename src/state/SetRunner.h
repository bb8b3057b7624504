#pragma once

#include "LaunchProgress.h"
#include "SetLaunchHost.h"
#include "platform/CancellationSource.h"

#include <QObject>
#include <QSet>

class SetEditing;
class TrovendaleViewModel;
struct ViewModelServices;

// Running sets: their launches with the launch stamp and the progress they
// show, quitting them, and giving every run up when the view model goes away
// or the program quits. The view model publishes what it shows
// (launchingAppName, the sets being quit, the errors).
class SetRunner : public QObject, private SetLaunchHost {
    Q_OBJECT

public:
    SetRunner(TrovendaleViewModel& viewModel, SetEditing& editing);
    // The runs end now, while everything they used is still whole.
    ~SetRunner() override;

    QCoro::Task<> launch(AppSet set);
    QCoro::Task<QStringList> quit(AppSet set);
    bool isQuitting(const QUuid& id) const { return m_quitting.contains(id); }
    // Gives up every launch and quit running now, and every one asked for later.
    void cancelAll();

Q_SIGNALS:
    // The application the running launches began most recently; none once
    // the last one ends.
    void progressChanged(const std::optional<QString>& name);

private:
    std::optional<AppSet> currentSet(const QUuid& id) const override;
    QList<AppInfo> installedAppsAmong(const QStringList& bundleIds) const override;
    QCoro::Task<bool> stampLaunch(QUuid id) override;
    void report(TrovendaleError error) override;
    WorkspaceHelper* workspace() const override;
    WindowPlacer* placer() const override;
    Clock& clock() const override;

    void showLaunching(int launch, const QString& name);
    void endLaunch(int launch);
    void setQuitting(const QUuid& id, bool quitting);

    TrovendaleViewModel& m_viewModel;
    SetEditing& m_editing;
    const ViewModelServices& m_services;
    LaunchProgress m_progress;
    CancellationSource m_cancellation; // owns every running launch's and quit's token
    QSet<QUuid> m_quitting;            // the sets being quit now
};
