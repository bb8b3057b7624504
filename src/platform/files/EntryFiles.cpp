/*
 * Applies the single maxSize limit to entry files through BoundedFile, whose refusal each open or
 * read passes to one warning helper before handing back the result.
 */
#include "EntryFiles.h"

#include "BoundedFile.h"
#include "platform/LogChannel.h"

#include <QFile>
#include <fcntl.h>

namespace EntryFiles {

namespace {

// A folder under an entry's name is simply not an entry; the rest is told.
void warnAboutRefusal(BoundedFile::Refusal refusal, const QString& path) {
    // A refusal that is neither of these two, `none` included, logs nothing.
    if (refusal == BoundedFile::Refusal::notRegular)
        qCWarning(trovendaleLog, "Skipping %s: not a regular file", qUtf8Printable(path));
    else if (refusal == BoundedFile::Refusal::tooLarge)
        qCWarning(trovendaleLog, "Skipping %s: larger than 1 MiB", qUtf8Printable(path));
}

} // namespace

UniqueFd open(int folder, const char* name, const QString& path) {
    BoundedFile::Opened opened = BoundedFile::open(folder, name, maxSize);
    warnAboutRefusal(opened.refusal, path);
    // The move is spelled out because a member of a local is not moved implicitly, and UniqueFd
    // cannot be copied.
    return std::move(opened.descriptor);
}

std::optional<QByteArray> read(int folder, const char* name, const QString& path) {
    BoundedFile::Contents contents = BoundedFile::read(folder, name, maxSize);
    warnAboutRefusal(contents.refusal, path);
    return std::move(contents.bytes);
}

bool read(int folder, const char* name, const QString& path, QByteArray& bytes) {
    const BoundedFile::Outcome outcome = BoundedFile::read(folder, name, maxSize, bytes);
    warnAboutRefusal(outcome.refusal, path);
    return outcome.refusal == BoundedFile::Refusal::none;
}

bool isReadable(const QString& path) {
    // The temporary descriptor closes with this statement, so the answer holds for this moment
    // only; a refusal is logged here too.
    return open(AT_FDCWD, QFile::encodeName(path).constData(), path).isValid();
}

} // namespace EntryFiles
