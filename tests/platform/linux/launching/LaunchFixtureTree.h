#pragma once

#include "platform/linux/processes/ProcFs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#ifndef LAUNCH_FIXTURES_DIR
#define LAUNCH_FIXTURES_DIR FIXTURES_DIR
#endif

// A home folder and XDG tree for launching real test applications. The
// environment must be set before GIO is first used: GIO caches its folders.
class LaunchFixtureTree {
public:
    explicit LaunchFixtureTree(const QString& root) : m_root(root) {}

    static void setEnvironment(const QString& root) {
        for (const char* dir : {"home/.local/share/applications", "system/share/applications",
                                "config", "bin", "records", "work"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(dir));
        // The shared MIME database, as every system has it on its data folders.
        QFile::link(QStringLiteral("/usr/share/mime"), root + QStringLiteral("/system/share/mime"));
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/home/.local/share")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root + QStringLiteral("/system/share")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("GIO_LAUNCHED_DESKTOP_FILE");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // The same for a window running in the test's own process: its cache and
    // state stay in the tree, and a bus address that answers nothing keeps it
    // from reaching the user's desktop.
    static void setWindowEnvironment(const QString& root) {
        setEnvironment(root);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(root + QStringLiteral("/state")));
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                QFile::encodeName(QStringLiteral("unix:path=") + root + QStringLiteral("/no-bus")));
    }

    // Copies a fixture program into bin/, with the record folder filled in.
    void installProgram(const QString& name) {
        QFile source(QStringLiteral(LAUNCH_FIXTURES_DIR "/") + name);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray text = source.readAll();
        text.replace("@RECORDS@", QFile::encodeName(records()));
        QFile target(bin(name));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(text);
        target.close();
        QVERIFY(target.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Writes an entry to the user's (or the system's) application folder.
    QString writeEntry(const QString& id, const QByteArray& body, bool system = false) {
        const QString path =
            (system ? m_root + QStringLiteral("/system/share/applications/")
                    : m_root + QStringLiteral("/home/.local/share/applications/")) +
            id + QStringLiteral(".desktop");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        QByteArray text = body;
        text.replace("@BIN@", QFile::encodeName(bin({})));
        text.replace("@ROOT@", QFile::encodeName(m_root));
        file.write(text);
        return path;
    }

    QString writeApp(const QString& id, const QByteArray& exec, const QByteArray& extra = {},
                     bool system = false) {
        return writeEntry(id,
                          "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() +
                              "\nExec=" + exec + "\n" + extra,
                          system);
    }

    QString root() const { return m_root; }
    QString home() const { return m_root + QStringLiteral("/home"); }
    QString records() const { return m_root + QStringLiteral("/records"); }
    QString bin(const QString& name) const { return m_root + QStringLiteral("/bin/") + name; }
    QString work(const QString& name) const { return m_root + QStringLiteral("/work/") + name; }

    // The processes that have finished recording how they were started.
    QList<qint64> recordedProcesses() const {
        QList<qint64> pids;
        for (const QString& name :
             QDir(records()).entryList({QStringLiteral("*.done")}, QDir::Files))
            pids.append(name.section(u'.', 0, 0).toLongLong());
        std::sort(pids.begin(), pids.end());
        return pids;
    }

    // The argument lists of all recorded processes, sorted.
    QList<QStringList> recordedArguments() const {
        QList<QStringList> all;
        for (qint64 pid : recordedProcesses())
            all.append(argumentsOf(pid));
        std::sort(all.begin(), all.end());
        return all;
    }

    QStringList argumentsOf(qint64 pid) const {
        QByteArray text = read(pid, "args");
        if (text.endsWith('\0'))
            text.chop(1);
        QStringList args;
        if (text.isEmpty() && read(pid, "args").isEmpty())
            return args;
        for (const QByteArray& arg : text.split('\0'))
            args.append(QFile::decodeName(arg));
        return args;
    }

    QByteArray read(qint64 pid, const char* kind) const {
        QFile file(records() + QStringLiteral("/%1.%2").arg(pid).arg(QLatin1String(kind)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Ends every recorded process, and the children of each, and forgets the records.
    void endAll(const QList<qint64>& more = {}) {
        QList<qint64> pids = recordedProcesses() + more;
        for (int round = 0; round < 2; ++round) {
            for (qint64 pid : ProcFs::processIds()) {
                const auto stat = ProcFs::stat(pid);
                if (stat && pids.contains(stat->parent) && !pids.contains(pid))
                    pids.append(pid);
            }
        }
        for (qint64 pid : pids)
            ::kill(pid_t(pid), SIGTERM);
        for (const QString& name : QDir(records()).entryList(QDir::Files))
            QFile::remove(records() + QLatin1Char('/') + name);
    }

private:
    QString m_root;
};

// Runs a test over a fresh fixture tree, whose environment is set before the
// application object exists and before GIO is first used.
template <typename Test> int runOverFixtureTree(int argc, char* argv[]) {
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QString path = QFileInfo(root.path()).canonicalFilePath();
    LaunchFixtureTree::setEnvironment(path);
    QCoreApplication app(argc, argv);
    Test test(path);
    return QTest::qExec(&test, argc, argv);
}
