/*
 * Moves sets between files and memory, handing refused reads and decoding errors back as text, and
 * picks out the applications that the workspace cannot locate.
 */
#include "SetFiles.h"

#include "model/AppSetTransfer.h"
#include "model/DecodingError.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/DurableFile.h"
#include "workspace/WorkspaceHelper.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <fcntl.h>

namespace SetFiles {

Read readAll(const QStringList& paths) {
    Read result;
    for (const QString& path : paths) {
        // Builds a fresh Read instead of filling `result`, so the sets gathered from earlier files
        // are dropped: a good first file and a bad second one give no sets.
        const auto problem = [&path](const QString& why) {
            return Read{{}, QStringLiteral("%1: %2").arg(path, why)};
        };
        // AT_FDCWD makes a relative path count from the current directory.
        const BoundedFile::Contents contents =
            BoundedFile::read(AT_FDCWD, QFile::encodeName(path).constData(), maxSize);
        if (!contents.bytes)
            return problem(BoundedFile::refusalText(contents, maxSize));
        try {
            result.sets.append(AppSetTransfer::decodeAny(*contents.bytes));
        } catch (const DecodingError& error) {
            return problem(error.description());
        }
    }
    return result;
}

QString write(const QString& path, const QByteArray& bytes) {
    QString error;
    DurableFile::write(path, bytes, DurableFile::Target::exportedFile, error);
    return error;
}

QStringList missingApplications(const QList<AppSet>& sets, const WorkspaceHelper* workspace) {
    QStringList missing;
    for (const AppSet& set : sets) {
        for (const QString& bundleId : set.applications) {
            // An ID already listed is not looked up again; one that is found is looked up for each
            // set that holds it.
            if (!missing.contains(bundleId) &&
                (!workspace || !workspace->urlForApplication(bundleId)))
                missing.append(bundleId);
        }
    }
    return missing;
}

} // namespace SetFiles
