#pragma once

#include "PrivateBus.h"
#include "XvfbSession.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <functional>

class MainWindow;

// The window started where the desktop has a tray: a private X server with a
// window manager, a private session bus, and on it a StatusNotifierWatcher
// with a host registered (served by this benchmark's own program), so that
// the toolkit shows the tray item and exports its menu over D-Bus, as on a
// Plasma desktop.
class TrayStartup {
public:
    ~TrayStartup();
    // Empty on success, else what went wrong.
    QString start();
    // `user`'s environment on this X server and bus.
    QProcessEnvironment environmentFor(QProcessEnvironment user) const;

    // `--tray-watcher`: serves the watcher on the session bus until ended.
    static int serveWatcher(int argc, char** argv);
    // `--child-tray SETS`: the program's window; reports its first paint,
    // then, once both lists of the tray menu hold every set, the time that
    // took, the longest stall of the main thread meanwhile and the CPU time;
    // then runs `thenMeasure` on the window.
    static int childProgram(int argc, char** argv, int sets,
                            const std::function<void(MainWindow&)>& thenMeasure);

private:
    XvfbSession m_x;
    PrivateBus m_bus;
    QProcess m_watcher;
};
