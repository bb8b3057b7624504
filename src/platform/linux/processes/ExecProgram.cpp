#include "platform/linux/processes/ExecProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

bool isWrapper(const QString& program) {
    static const QRegularExpression wrappers(QStringLiteral(
        "^(sh|bash|dash|zsh|ksh|fish|csh|tcsh|busybox|flatpak|snap|flatpak-spawn|xdg-open|"
        "gtk-launch|gio|systemd-run|nohup|setsid|nice|ionice|taskset|firejail|bwrap|"
        "python[0-9.]*|perl[0-9.]*|ruby[0-9.]*|node|nodejs|java|mono|wine|wine64|gjs|"
        "lua[0-9.]*|php[0-9.]*|tclsh[0-9.]*|wish[0-9.]*|electron[0-9]*|sudo|pkexec|env)$"));
    return wrappers.match(QFileInfo(program).fileName()).hasMatch();
}

bool startsWithShebang(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "#!";
}

// A replaced program shows as "<path> (deleted)" until the process ends.
QString withoutDeletedMark(const QString& executable) {
    static const QString mark = QStringLiteral(" (deleted)");
    return executable.endsWith(mark) ? executable.chopped(mark.size()) : executable;
}

} // namespace

QStringList ExecProgram::fixedArguments(const QStringList& words) {
    QStringList fixed;
    for (const QString& word : words) {
        QString text;
        bool expands = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != u'%' || i + 1 == word.size()) {
                text += word[i];
                continue;
            }
            ++i;
            if (word[i] == u'%')
                text += u'%';
            else
                expands = true;
        }
        if (!expands)
            fixed.append(text);
    }
    return fixed;
}

std::optional<ExecProgram> ExecProgram::of(const QStringList& execArguments) {
    qsizetype first = 0;
    // `env NAME=value ... program`: the program is what env runs.
    if (!execArguments.isEmpty() && QFileInfo(execArguments.first()).fileName() == u"env") {
        first = 1;
        while (first < execArguments.size() &&
               (execArguments[first].contains(u'=') || execArguments[first].startsWith(u'-')))
            ++first;
    }
    if (first >= execArguments.size())
        return std::nullopt;
    const QString program = execArguments[first];
    if (isWrapper(program))
        return std::nullopt;
    const QString found =
        program.startsWith(u'/') ? program : QStandardPaths::findExecutable(program);
    const QString canonical = found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    return ExecProgram{canonical, startsWithShebang(canonical),
                       fixedArguments(execArguments.mid(first + 1))};
}

std::optional<QStringList> ExecProgram::processArguments(const QString& executable,
                                                         const QStringList& commandLine) const {
    if (!script) {
        // The kernel's link is canonical already.
        if (executable.isEmpty() || withoutDeletedMark(executable) != path)
            return std::nullopt;
        return commandLine.mid(1);
    }
    // The kernel runs a script as: interpreter [its option] script-path args...
    for (qsizetype i = 1; i < commandLine.size() && i <= 2; ++i) {
        const QString& arg = commandLine[i];
        if (arg.startsWith(u'-'))
            continue;
        if (arg.startsWith(u'/') && QFileInfo(arg).canonicalFilePath() == path)
            return commandLine.mid(i + 1);
        return std::nullopt;
    }
    return std::nullopt;
}

bool ExecProgram::leads(const QStringList& processArguments) const {
    return processArguments.size() >= arguments.size() &&
           std::equal(arguments.cbegin(), arguments.cend(), processArguments.cbegin());
}
