#pragma once

#include "FixtureApplications.h"
#include "platform/SystemClock.h"
#include "platform/linux/launching/GioWorkspace.h"
#include "platform/linux/processes/LaunchedProcesses.h"
#include "platform/linux/processes/ProcRunningApplications.h"

#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <memory>

// The applications of a placing test: entries of one program in a folder of
// the test's own, launched through GIO as a desktop launches them, and a
// process of the same program that no launcher started (the stranger), so
// that only the firm signs tell their windows apart. Ends them all when destroyed.
class PlacedApplications {
public:
    SystemClock clock;
    LaunchedProcesses launched;
    std::unique_ptr<GioWorkspace> workspace;
    std::unique_ptr<ProcRunningApplications> running;
    QProcess stranger;
    QByteArray program;

    explicit PlacedApplications(QString prefix) : m_prefix(std::move(prefix)) {}
    ~PlacedApplications() {
        for (const qint64 pid : launched.all())
            ::kill(pid_t(pid), SIGKILL);
        stranger.kill();
        stranger.waitForFinished(5000);
    }

    QString appId(const char* name) const { return FixtureApplications::uniqueId(m_prefix, name); }
    // Points this process's data folders at its own, copies `original` as
    // the program and writes an entry for each name, running the program
    // with the arguments `arguments` gives for it.
    bool setUp(const QString& original, const QList<const char*>& names,
               const std::function<QByteArray(const char*)>& arguments) {
        qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("system")).toUtf8());
        if (!QDir().mkpath(m_root.filePath(QStringLiteral("data/applications"))))
            return false;
        program = FixtureApplications::copyProgram(m_root, original, QStringLiteral("placed"));
        for (const char* name : names) {
            if (!FixtureApplications::writeEntry(m_root, appId(name),
                                                 "Exec=" + program + ' ' + arguments(name) + '\n'))
                return false;
        }
        workspace = std::make_unique<GioWorkspace>(launched, nullptr);
        running = std::make_unique<ProcRunningApplications>(launched, nullptr);
        return true;
    }
    bool launch(const QString& id) {
        const QUrl entry = QUrl::fromLocalFile(FixtureApplications::entryPath(m_root, id));
        return QCoro::waitFor(workspace->launch(entry, {}, {})) == std::nullopt;
    }
    qint64 onlyProcess(const QString& id) {
        const QList<qint64> pids = launched.live(id);
        return pids.size() == 1 ? pids.first() : 0;
    }
    QString path(const QString& name) const { return m_root.filePath(name); }

private:
    QTemporaryDir m_root;
    QString m_prefix;
};
