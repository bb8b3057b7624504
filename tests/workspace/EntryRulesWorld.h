/*
 * Wires the launch rules to a temporary folder of real entries, with the clock, running
 * applications, folder access and defaults faked.
 */
#pragma once

#include "EntryFolderWorkspace.h"
#include "FakeClock.h"
#include "FakeDesktop.h"
#include "workspace/LaunchConfigRules.h"
#include "workspace/WorkspaceHelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The rules over real entry files and the system's MIME database.
struct EntryWorld {
    // Declared first because workspace needs its path; members are destroyed in reverse order, so
    // the folder outlives everything that reads it.
    QTemporaryDir dir;
    FakeClock clock;
    FakeDesktop running{clock};
    FakeFolderAccess access;
    RecordedLines lines;
    TableDefaults defaults;
    EntryFolderWorkspace workspace{dir.path()};
    WorkspaceHelper helper{{workspace, running, access, clock, lines}};
    LaunchConfigRules rules{helper, defaults, access, lines};

    QString file(const QString& name, const QByteArray& bytes = "text\n") {
        QDir(dir.path()).mkpath("files");
        const QString path = dir.filePath("files/" + name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // The bytes reach the disk when f is destroyed on return.
        f.write(bytes);
        return path;
    }
};
