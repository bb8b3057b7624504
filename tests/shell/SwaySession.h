#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

// A private headless Wayland session: sway on wlroots' headless backend with
// software rendering, a configuration and runtime folder of its own, and no
// Xwayland, so that every window in it is a native one. Ends sway when destroyed.
class SwaySession {
public:
    // A window as the compositor sees it.
    struct Window {
        QString appId;
        QString title;
        QString shell; // "xdg_shell" for a native window
        qint64 pid = 0;
        bool focused = false;
        QString workspace; // its name
        QRect rect;
        bool floating = false;
    };

    SwaySession();
    ~SwaySession();

    // Empty on success, else why sway cannot run here.
    QString start();
    // The environment of a Wayland session in this compositor.
    QProcessEnvironment environment() const;
    // The windows of the compositor's tree, empty when it does not answer.
    QList<Window> windows() const;
    // The images of its output, for a screenshot.
    QString outputName() const { return QStringLiteral("HEADLESS-1"); }

private:
    QString socketPath(const QString& prefix) const;

    QTemporaryDir m_dir;
    QProcess m_sway;
    QString m_runtime;
};
