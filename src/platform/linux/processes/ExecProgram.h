#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program an entry's Exec line runs, and the arguments it always gives
// it, for telling its processes apart from those of other entries that run
// the same program (browser profiles, web applications, a terminal with a
// command).
struct ExecProgram {
    QString path;          // canonical path of the program
    bool script = false;   // run by an interpreter named in its first line
    QStringList arguments; // after the program, field codes removed

    // The Exec line's words as GLib splits them. None when the line runs a
    // wrapper or an interpreter, or the program is not found.
    static std::optional<ExecProgram> of(const QStringList& execArguments);
    // The Exec line's words with the words that hold field codes (%f, %U, %i
    // ...) removed, "%%" made "%": what every start of the entry passes.
    static QStringList fixedArguments(const QStringList& words);

    // The arguments after the program of a process with this executable and
    // command line, when it runs the program; none otherwise.
    std::optional<QStringList> processArguments(const QString& executable,
                                                const QStringList& commandLine) const;
    // True when the entry's arguments lead the process's arguments.
    bool leads(const QStringList& processArguments) const;
};
