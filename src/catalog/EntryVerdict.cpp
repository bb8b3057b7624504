#include "EntryVerdict.h"

#include "DesktopContext.h"
#include "DesktopEntryFile.h"
#include "ProgramLookup.h"
#include "ShellWords.h"
#include "platform/files/EntryFiles.h"

#include <QFile>
#include <fcntl.h>

namespace EntryVerdict {

namespace {

bool isTrue(const DesktopEntryFile& entry, const char* key) {
    return entry.boolean(desktopGroup, key).value_or(false);
}

} // namespace

bool showsIn(const DesktopEntryFile& entry, const QList<QByteArray>& currentDesktops) {
    const auto onlyShowIn = entry.stringList(desktopGroup, "OnlyShowIn");
    const auto notShowIn = entry.stringList(desktopGroup, "NotShowIn");
    for (const QByteArray& desktop : currentDesktops) {
        const QString name = QString::fromUtf8(desktop);
        if (onlyShowIn && onlyShowIn->contains(name))
            return true;
        if (notShowIn && notShowIn->contains(name))
            return false;
    }
    return !onlyShowIn.has_value();
}

bool opensAsBundle(const DesktopEntryFile& entry, ProgramLookup& programs,
                   const QList<QByteArray>& currentDesktops) {
    if (entry.startGroup() != QByteArrayView(desktopGroup))
        return false;
    if (entry.utf8String(desktopGroup, "Type") != QByteArrayView("Application"))
        return false;
    if (const auto tryExec = entry.utf8String(desktopGroup, "TryExec");
        tryExec && !tryExec->isEmpty() && !programs.exists(*tryExec))
        return false;
    if (const auto exec = entry.utf8String(desktopGroup, "Exec"); exec && !exec->isEmpty()) {
        const auto program = ShellWords::program(*exec);
        if (!program || !programs.exists(*program))
            return false;
    }
    if (isTrue(entry, "Hidden") || isTrue(entry, "NoDisplay"))
        return false;
    return showsIn(entry, currentDesktops);
}

bool fileOpensAsBundle(const QString& path, const DesktopContext& context) {
    return readBundle(path, context).has_value();
}

std::optional<DesktopEntryFile> readBundle(const QString& path, const DesktopContext& context) {
    auto bytes = EntryFiles::read(AT_FDCWD, QFile::encodeName(path).constData(), path);
    if (!bytes)
        return std::nullopt;
    auto entry = DesktopEntryFile::parse(std::move(*bytes));
    ProgramLookup programs(context.searchPath, ProgramLookup::Search::askEachFolder);
    if (!entry || !opensAsBundle(*entry, programs, context.currentDesktops))
        return std::nullopt;
    return entry;
}

} // namespace EntryVerdict
