#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of a program to its end, as the tests of the real command line use it.
struct ProgramResult {
    int exitCode = -1; // -1: it did not finish in time
    QString out;
    QString err;
};

// fileSizeLimit >= 0: no file the program writes may grow beyond that many
// bytes, and a write that would fails as on a full disk (ulimit -f with
// SIGXFSZ ignored).
ProgramResult runProgram(const QString& program, const QStringList& args,
                         const QProcessEnvironment& environment, const QString& workingDir = {},
                         qint64 fileSizeLimit = -1);

// The environment of a user whose home and XDG folders all lie below `home`:
// config/, cache/, data/ (the user's data) and system/ (the only system data folder).
QProcessEnvironment homeEnvironment(const QString& home);
