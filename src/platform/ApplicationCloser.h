#pragma once

#include <QCoroTask>
#include <QString>

// Asks running applications to close the way the desktop does, and tells
// whether they still run. It never forces anything: an application may ask
// its user first (unsaved work), or refuse.
class ApplicationCloser {
public:
    // How an application was asked to close.
    enum class Request {
        quitAction,   // its own "quit" action
        closeWindows, // the window manager was asked to close its windows
        terminate,    // SIGTERM to the processes that firm signs tie to it
        none,         // nothing ties a window or a process to it firmly enough to ask
    };

    virtual ~ApplicationCloser() = default;

    virtual QCoro::Task<bool> isRunning(QString bundleId) = 0;
    // One request, in the order above: the first way the application offers.
    virtual QCoro::Task<Request> requestClose(QString bundleId) = 0;
};
