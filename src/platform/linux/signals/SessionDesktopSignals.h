/*
 * Declares the DesktopSignals of a real session, made of helpers that share one X11 connection and
 * one bus connection. Which helpers exist is settled in the constructor and does not change
 * afterwards. Members are built on ones declared above them and destroyed in reverse order, so the
 * order of declaration matters.
 */
#pragma once

#include "platform/linux/signals/DesktopSignals.h"

#include <QDBusConnection>
#include <QObject>
#include <QProcessEnvironment>
#include <memory>

class Clock;
class DBusApplications;
class StartupLaunchContext;
class StartupSequences;
class X11Activator;
class X11WindowCloser;
class X11Windows;
class XcbConnection;

// The signals of this session: its X11 display, where there is one, and its
// session bus.
class SessionDesktopSignals final : public QObject, public DesktopSignals {
    Q_OBJECT

public:
    explicit SessionDesktopSignals(
        Clock& clock,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~SessionDesktopSignals() override;

    GAppLaunchContext* launchContext() const override;
    void processLaunched(const QString& desktopId, qint64 pid) override;
    QStringList openStartupIds(const QString& desktopId) const override;
    void endStartupsWhenCancelled(const QStringList& startupIds,
                                  const CancellationToken& cancel) override;
    QCoro::Task<SignalledProcesses> processesOf(DesktopApp app) override;
    QCoro::Task<bool> isFinishedLaunching(DesktopApp app, QList<qint64> processIds) override;
    QCoro::Task<> activate(DesktopApp app, QList<qint64> processIds) override;
    QCoro::Task<bool> activateQuitAction(DesktopApp app) override;
    bool closeWindows(const DesktopApp& app, const QList<qint64>& processIds) override;

private:
    bool hasMappedWindow(const DesktopApp& app, const QList<qint64>& processIds);

    // Handed by value to coroutines that may outlive this object; copies of a QDBusConnection
    // refer to the same connection.
    QDBusConnection m_bus;
    // Null without a display. The three window helpers below are built on a reference to it, so it
    // has to stay above them.
    std::unique_ptr<XcbConnection> m_x11;
    std::unique_ptr<X11Windows> m_windows;
    std::unique_ptr<X11Activator> m_activator;
    std::unique_ptr<X11WindowCloser> m_closer;
    // Set with or without a display, as is m_context, which is built on it and must go first.
    std::unique_ptr<StartupSequences> m_sequences;
    std::unique_ptr<StartupLaunchContext> m_context;
    std::unique_ptr<DBusApplications> m_applications;
};
