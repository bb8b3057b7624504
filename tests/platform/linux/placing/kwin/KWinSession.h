#pragma once

#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class PrivateBus;

// A private headless KWin (kwin_wayland --virtual) with four desktops, on a
// private session bus, its runtime and configuration folders its own.
class KWinSession {
public:
    ~KWinSession();

    // Empty on success, else why KWin cannot run here.
    QString start(PrivateBus& bus);
    // The environment of a Wayland client of this KWin.
    QProcessEnvironment environment() const;
    QString runtimeFolder() const { return m_dir.filePath(QStringLiteral("run")); }
    // What KWin's own scripts see of its normal windows (pid, caption,
    // desktop, frame), and the current desktop, read by a script of the test's own.
    QJsonObject state();

private:
    QTemporaryDir m_dir;
    QProcess m_kwin;
    PrivateBus* m_bus = nullptr;
    int m_probes = 0;
};
