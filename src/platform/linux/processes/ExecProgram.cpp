/*
 * Reduces an Exec line to a canonical program path, a script flag and the arguments that stay the
 * same in each launch, then tests processes against them. The factory of() refuses shells,
 * interpreters and launchers, whose path would match processes of unrelated applications. For a
 * process, processArguments() confirms the program and strips it from the command line, and
 * leads() compares what is left with the fixed arguments.
 */
#include "platform/linux/processes/ExecProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

QSet<QString> nameSet(std::initializer_list<const char*> names) {
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// QChar::isDigit() would also accept the digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Names looked up, not matched by a pattern, which each process would
// compile on its way from the /proc reading to the launch.
bool isWrapper(const QString& program) {
    static const QSet<QString> wrappers =
        nameSet({"sh",       "bash",       "dash",    "zsh",         "ksh",    "fish",
                 "csh",      "tcsh",       "busybox", "flatpak",     "snap",   "flatpak-spawn",
                 "xdg-open", "gtk-launch", "gio",     "systemd-run", "nohup",  "setsid",
                 "nice",     "ionice",     "taskset", "firejail",    "bwrap",  "node",
                 "nodejs",   "java",       "mono",    "wine",        "wine64", "gjs",
                 "sudo",     "pkexec",     "env"});
    // Interpreters go by their versions too (python3.11, lua5.4), electron by a number.
    static const QSet<QString> versioned =
        nameSet({"python", "perl", "ruby", "lua", "php", "tclsh", "wish"});
    const QString name = QFileInfo(program).fileName();
    if (wrappers.contains(name))
        return true;
    // Strips trailing digits only, so electron28 becomes electron.
    qsizetype digits = name.size();
    while (digits > 0 && isAsciiDigit(name[digits - 1]))
        --digits;
    if (QStringView(name).left(digits) == u"electron")
        return true;
    // Goes on from there through dots and digits: python3.11 was cut to "python3." above and ends
    // here as python. A name without a version stays whole and is looked up as it is.
    qsizetype version = digits;
    while (version > 0 && (name[version - 1] == u'.' || isAsciiDigit(name[version - 1])))
        --version;
    return versioned.contains(name.left(version));
}

bool startsWithShebang(const QString& path) {
    QFile file(path);
    // A file that cannot be opened, or is shorter than two bytes, counts as no script.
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
            // A percent sign at the very end of a word has no code after it and is kept as text.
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
        // A word with a field code is dropped whole, since its text varies by launch: `--open=%u`
        // disappears, while `100%%` stays as `100%`.
        if (!expands)
            fixed.append(text);
    }
    return fixed;
}

std::optional<ExecProgram> ExecProgram::of(const QStringList& execArguments) {
    qsizetype first = 0;
    // `env NAME=value ... program`: the program is what env runs.
    if (!execArguments.isEmpty() && QFileInfo(execArguments.first()).fileName() == u"env") {
        // For `env LANG=C viewer --new %f`, the loop passes LANG=C and stops at index 2 with
        // viewer; the fixed arguments are then `--new` alone.
        first = 1;
        while (first < execArguments.size() &&
               (execArguments[first].contains(u'=') || execArguments[first].startsWith(u'-')))
            ++first;
    }
    if (first >= execArguments.size())
        return std::nullopt;
    const QString program = execArguments[first];
    // Tested after env is skipped, so a shell or interpreter started through env is refused as
    // well.
    if (isWrapper(program))
        return std::nullopt;
    const QString found =
        program.startsWith(u'/') ? program : QStandardPaths::findExecutable(program);
    // Links are resolved because the path is later compared with the kernel's link to the running
    // program, which names the real file. A program that is not installed gives an empty path and
    // no record.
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
        // Only an absolute path is resolved; a relative one would be taken from this program's
        // working directory and not from the process's.
        if (arg.startsWith(u'/') && QFileInfo(arg).canonicalFilePath() == path)
            return commandLine.mid(i + 1);
        return std::nullopt;
    }
    return std::nullopt;
}

bool ExecProgram::leads(const QStringList& processArguments) const {
    // The size is compared first, because std::equal reads as many process arguments as there are
    // fixed ones. With no fixed arguments the result is true for any process.
    return processArguments.size() >= arguments.size() &&
           std::equal(arguments.cbegin(), arguments.cend(), processArguments.cbegin());
}
