/*
 * Runs a program to its end under a given environment and collects its exit code and output as
 * UTF-8 text, and builds an environment confined to one home folder. The caller is blocked
 * meanwhile, for up to a minute.
 */
#include "ProgramRun.h"

#include <QProcess>
#include <csignal>
#include <sys/resource.h>

ProgramResult runProgram(const QString& program, const QStringList& args,
                         const QProcessEnvironment& environment, const QString& workingDir,
                         qint64 fileSizeLimit) {
    QProcess process;
    if (fileSizeLimit >= 0) {
        // Runs in the child before the program starts, so the caller keeps its own limit; an
        // ignored signal stays ignored across exec.
        process.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            // Read first to keep the hard limit: only the soft one changes.
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(fileSizeLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.setProcessEnvironment(environment);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, args);
    // Also false when the program could not be started; either way the result keeps exit code -1
    // and empty texts.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QProcessEnvironment homeEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), home + QStringLiteral("/system"));
    return env;
}
