#include "platform/linux/processes/ProcessTable.h"

#include "platform/files/UniqueFd.h"
#include "platform/linux/processes/ProcFs.h"
#include "platform/linux/signals/FlatpakInstances.h"
#include "platform/linux/signals/SystemdUnitNames.h"

#include <QByteArrayView>
#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <time.h>

namespace {

struct DirClose {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// /proc files report no size: read until the end.
QByteArray readAt(int dirFd, const char* name) {
    const UniqueFd fd(::openat(dirFd, name, O_RDONLY | O_CLOEXEC));
    QByteArray bytes;
    if (!fd.isValid())
        return bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

// GIO names the entry in every process its launch starts, and the launched
// process alone in GIO_LAUNCHED_DESKTOP_FILE_PID: children inherit both.
QString launchedEntryOf(QByteArrayView environment, qint64 pid) {
    constexpr QByteArrayView fileKey = "GIO_LAUNCHED_DESKTOP_FILE=";
    constexpr QByteArrayView pidKey = "GIO_LAUNCHED_DESKTOP_FILE_PID=";
    // Walked in place: a session's environment holds a hundred variables or more, and every
    // process of the user's is read before a launch.
    QByteArrayView file;
    QByteArrayView launchedPid;
    while (!environment.isEmpty()) {
        const qsizetype end = environment.indexOf('\0');
        const QByteArrayView entry = end < 0 ? environment : environment.first(end);
        environment = end < 0 ? QByteArrayView() : environment.sliced(end + 1);
        if (entry.startsWith(fileKey))
            file = entry.sliced(fileKey.size());
        else if (entry.startsWith(pidKey))
            launchedPid = entry.sliced(pidKey.size());
    }
    bool ok = false;
    if (file.isEmpty() || launchedPid.toLongLong(&ok) != pid || !ok)
        return {};
    return QFile::decodeName(file.toByteArray());
}

// The fields of a stat line after the command name, found in place: a line holds fifty.
class StatFields {
public:
    explicit StatFields(QByteArrayView line) {
        for (qsizetype i = 0; i < count && !line.isEmpty(); ++i) {
            const qsizetype end = line.indexOf(' ');
            m_fields[i] = end < 0 ? line : line.first(end);
            line = end < 0 ? QByteArrayView() : line.sliced(end + 1);
        }
    }
    // An absent field is empty, and reads as 0.
    QByteArrayView at(qsizetype i) const { return m_fields[i]; }

private:
    static constexpr qsizetype count = 20;
    QByteArrayView m_fields[count];
};

constexpr quint64 kernelThreadFlag = 0x00200000; // PF_KTHREAD

double secondsSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

ProcessTable ProcessTable::read(const QString& procRoot, uid_t user) {
    ProcessTable table;
    table.m_secondsSinceBoot = secondsSinceBoot();
    const QByteArray root = QFile::encodeName(procRoot);
    const std::unique_ptr<DIR, DirClose> proc(::opendir(root.constData()));
    if (!proc)
        return table;
    const qint64 self = ::getpid();
    while (const dirent* entry = ::readdir(proc.get())) {
        char* end = nullptr;
        const qint64 pid = std::strtoll(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == self)
            continue;
        const UniqueFd dir(
            ::openat(::dirfd(proc.get()), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat owner {};
        if (!dir.isValid() || ::fstat(dir.get(), &owner) != 0 || owner.st_uid != user)
            continue;
        const QByteArray stat = readAt(dir.get(), "stat");
        // The command name is in parentheses and may hold spaces and parentheses itself.
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const StatFields fields(QByteArrayView(stat).sliced(qMin(close + 2, stat.size())));
        // fields[0] is field 3 (state) of proc(5), fields[6] field 9 (flags).
        const QByteArrayView state = fields.at(0);
        if (state.isEmpty() || state[0] == 'Z' || state[0] == 'X')
            continue;
        // A kernel thread is never an application, and has nothing more to read; root
        // owns about a hundred of them.
        if (fields.at(6).toULongLong() & kernelThreadFlag)
            continue;
        ProcessRecord record;
        record.pid = pid;
        record.parent = fields.at(1).toLongLong();
        record.startTicks = fields.at(19).toULongLong();
        record.units = SystemdUnitNames::unitsInCgroupText(readAt(dir.get(), "cgroup"));
        record.launchedEntry = launchedEntryOf(readAt(dir.get(), "environ"), pid);
        record.flatpakId = FlatpakInstances::applicationOf(pid, procRoot).value_or(QString());
        char target[4096];
        const ssize_t length = ::readlinkat(dir.get(), "exe", target, sizeof target - 1);
        if (length > 0)
            record.executable = QFile::decodeName(QByteArray(target, length));
        record.commandLine = ProcFs::argumentsOf(readAt(dir.get(), "cmdline"));
        table.m_byPid.insert(pid, table.m_processes.size());
        table.m_processes.append(std::move(record));
    }
    return table;
}

const ProcessRecord* ProcessTable::find(qint64 pid) const {
    const auto found = m_byPid.constFind(pid);
    return found == m_byPid.cend() ? nullptr : &m_processes[*found];
}

bool ProcessTable::isLive(qint64 pid, quint64 startTicks) const {
    const ProcessRecord* record = find(pid);
    return record && (startTicks == 0 || record->startTicks == startTicks);
}

double ProcessTable::secondsRunning(qint64 pid) const {
    const ProcessRecord* record = find(pid);
    if (!record)
        return -1.0;
    static const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    return m_secondsSinceBoot - double(record->startTicks) / ticksPerSecond;
}
