/*
 * Reads processes from the text files under /proc, opening them anew for each call and keeping
 * nothing in between. A file that cannot be opened reads as empty text, which stat() turns into
 * nullopt and commandLine() into an empty list, so a process that ends midway needs no handling of
 * its own.
 */
#include "platform/linux/processes/ProcFs.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace ProcFs {

namespace {
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString procPath(qint64 pid, const char* entry) {
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry));
}
} // namespace

QList<qint64> processIds() {
    QList<qint64> pids;
    const QStringList names =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok && pid > 0)
            pids.append(pid);
    }
    return pids;
}

std::optional<Stat> stat(qint64 pid) {
    const QByteArray text = readAll(procPath(pid, "stat"));
    // The command name is in parentheses and may hold spaces and parentheses itself.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // Skips the parenthesis and the space after it: "7 (a) b) S 1 7" leaves "S 1 7", with the
    // state first and the parent second.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // fields[0] is field 3 (state) of proc(5).
    if (fields.size() < 20 || fields[0].isEmpty())
        return std::nullopt;
    Stat result;
    result.state = fields[0].at(0);
    result.parent = fields[1].toLongLong();
    result.session = fields[3].toLongLong();
    result.terminal = fields[4].toLongLong();
    // Field n of proc(5) sits at n - 3, so field 22 is at 19, the highest index the size check
    // above allows.
    result.startTicks = fields[19].toULongLong();
    return result;
}

bool isLive(qint64 pid) {
    const auto s = stat(pid);
    return s && s->state != 'Z' && s->state != 'X';
}

QStringList argumentsOf(QByteArray cmdline) {
    // Only the final terminator goes, so an empty last argument survives: "a\0\0" gives "a" and
    // "".
    if (cmdline.endsWith('\0'))
        cmdline.chop(1);
    QStringList args;
    // Splitting empty text would give one empty argument instead of none.
    if (cmdline.isEmpty())
        return args;
    for (const QByteArray& arg : cmdline.split('\0'))
        args.append(QFile::decodeName(arg));
    return args;
}

QStringList commandLine(qint64 pid) {
    return argumentsOf(readAll(procPath(pid, "cmdline")));
}

double secondsRunning(const Stat& stat) {
    const QByteArray uptime = readAll(QStringLiteral("/proc/uptime"));
    const double sinceBoot = uptime.left(uptime.indexOf(' ')).toDouble();
    const double ticks = double(sysconf(_SC_CLK_TCK));
    // At 100 ticks a second, start tick 5000 and an uptime of 60 give 10 seconds.
    return sinceBoot - double(stat.startTicks) / ticks;
}

} // namespace ProcFs
