#pragma once

#include "platform/linux/processes/ExecProgram.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <optional>

// The programs that the installed entries run, so that a process of a
// program several entries share can be told to belong to the one whose
// arguments it was started with. Each call looks at the application folders
// (with their subfolders, the first copy of an ID winning) and reads again
// only the entries that changed since the call before. Blocking file work,
// meant for a worker thread; calls from several threads take turns.
class EntryPrograms {
public:
    struct Entry {
        QString desktopId;
        ExecProgram program;
    };

    // The entries whose Exec runs `program`, `except` left out.
    QList<Entry> running(const ExecProgram& program, const QString& except);

private:
    struct File {
        QDateTime modified;
        qint64 size = -1;
        std::optional<ExecProgram> program;
    };
    static std::optional<ExecProgram> programOfFile(const QString& path);

    QMutex m_mutex;
    QHash<QString, File> m_files; // by path
};
