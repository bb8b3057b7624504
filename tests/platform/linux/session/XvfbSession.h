#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private X server (Xvfb on a display number it picks itself) with the
// openbox window manager (or another one), for the tests of windows and
// startup messages. Ends both when destroyed.
class XvfbSession {
public:
    XvfbSession();
    // With this window manager, started with these arguments.
    XvfbSession(QString windowManager, QStringList arguments);
    ~XvfbSession();

    // Empty on success, else what went wrong. Missing programs are errors:
    // the test machines have them.
    QString start();
    // The environment of an X11 session on this server.
    QProcessEnvironment environment() const;
    // The X server's process, to make it stall.
    qint64 serverProcessId() const { return m_server.processId(); }

private:
    QString startServer(const QString& xvfb);
    QString startWindowManager(const QString& program);
    bool windowManagerReady() const;

    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QString m_windowManagerName = QStringLiteral("openbox");
    QStringList m_windowManagerArguments{QStringLiteral("--sm-disable")};
};
