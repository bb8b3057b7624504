#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Reading single processes from /proc; ProcessTable reads them all at once.
namespace ProcFs {

struct Stat {
    char state = '?';
    qint64 parent = 0;
    qint64 session = 0;
    qint64 terminal = 0;    // tty_nr: 0 when none is attached
    quint64 startTicks = 0; // clock ticks after boot
};

QList<qint64> processIds();
std::optional<Stat> stat(qint64 pid);
// A live process: present and not a zombie.
bool isLive(qint64 pid);
QStringList commandLine(qint64 pid);
// The arguments of a cmdline file's text (NUL-separated, NUL-terminated).
QStringList argumentsOf(QByteArray cmdline);
// How long the process has been running.
double secondsRunning(const Stat& stat);

} // namespace ProcFs
