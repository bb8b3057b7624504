#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program an entry's Exec line runs, for telling its processes apart.
struct ExecProgram {
    QString path;        // canonical path of the program
    bool script = false; // run by an interpreter named in its first line

    // None when the line runs a wrapper or an interpreter, or the program is not found.
    static std::optional<ExecProgram> of(const QStringList& execArguments);
    // True when a process with this executable and command line runs the program.
    bool matches(const QString& executable, const QStringList& commandLine) const;
};
