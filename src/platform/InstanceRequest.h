#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// What the desktop gave a start of the program so that its window may come
// forward: without it, focus-stealing prevention keeps the window behind.
struct Activation {
    QString activationToken; // XDG_ACTIVATION_TOKEN (Wayland)
    QString startupId;       // DESKTOP_STARTUP_ID (X11 startup notification)

    friend bool operator==(const Activation&, const Activation&) = default;
};

// What one start of the window asks of the program's running instance.
struct InstanceRequest {
    QList<QUrl> links;       // to be opened, in the order given; none: just the window
    bool background = false; // started to run without showing the window
    Activation activation;
};
