#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A private X server (Xvfb on a display number it picks itself) with the
// openbox window manager, for the tests of windows and startup messages.
// Ends both when destroyed.
class XvfbSession {
public:
    XvfbSession();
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
    QString startWindowManager(const QString& openbox);
    bool windowManagerReady() const;

    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};
