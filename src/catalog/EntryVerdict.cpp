/*
 * Decides whether an entry opens as an application. readBundle() reads and parses a file, and the
 * overload for parsed entries reduces it to EntryFields, so files and scanned entries meet the
 * same tests. The tests run in turn and the first failure ends them; program lookups go through
 * the caller's ProgramLookup, which remembers its answers.
 */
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

// An absent key or a value that is no boolean counts as false, so it does not hide the entry.
bool isTrue(const std::optional<QByteArrayView>& raw) {
    return raw && DesktopEntryFile::parseBoolean(*raw).value_or(false);
}

// The value as text, in `storage` only where it has escapes.
std::optional<QByteArrayView> utf8String(const std::optional<QByteArrayView>& raw,
                                         QByteArray& storage) {
    return raw ? DesktopEntryFile::unescapeUtf8(*raw, storage) : std::nullopt;
}

// A list that does not unescape gives none, which showsIn() then treats like an absent list.
std::optional<QStringList> stringList(const std::optional<QByteArrayView>& raw) {
    return raw ? DesktopEntryFile::unescapeList(*raw) : std::nullopt;
}

} // namespace

bool showsIn(const EntryFields& entry, const QList<QByteArray>& currentDesktops) {
    if (!entry.onlyShowIn && !entry.notShowIn)
        return true; // most entries name no desktop
    const auto onlyShowIn = stringList(entry.onlyShowIn);
    const auto notShowIn = stringList(entry.notShowIn);
    // The order of the desktops decides, not that of the lists: with desktops A, B, OnlyShowIn=B
    // and NotShowIn=A, A is met first and the entry is hidden.
    for (const QByteArray& desktop : currentDesktops) {
        const QString name = QString::fromUtf8(desktop);
        if (onlyShowIn && onlyShowIn->contains(name))
            return true;
        if (notShowIn && notShowIn->contains(name))
            return false;
    }
    return !onlyShowIn.has_value();
}

bool opensAsBundle(const EntryFields& entry, ProgramLookup& programs,
                   const QList<QByteArray>& currentDesktops) {
    if (!entry.startsWithDesktopGroup)
        return false;
    // Shared by Type and Exec, which works because the Type view is done with before Exec is
    // unescaped.
    QByteArray storage;
    if (utf8String(entry.type, storage) != QByteArrayView("Application"))
        return false;
    // TryExec needs bytes of its own: its view is compared with the Exec program below, after
    // storage has been written again.
    QByteArray tryExecStorage;
    const auto tryExec = utf8String(entry.tryExec, tryExecStorage);
    if (tryExec && !tryExec->isEmpty() && !programs.exists(*tryExec))
        return false;
    // An Exec that is absent, empty or not UTF-8 does not refuse the entry; one that yields no
    // program word does.
    if (const auto exec = utf8String(entry.exec, storage); exec && !exec->isEmpty()) {
        // Most entries try the program they run, which is then known to be there.
        const auto program = ShellWords::program(*exec);
        if (!program || (*program != tryExec && !programs.exists(*program)))
            return false;
    }
    if (isTrue(entry.hidden) || isTrue(entry.noDisplay))
        return false;
    return showsIn(entry, currentDesktops);
}

bool opensAsBundle(const DesktopEntryFile& entry, ProgramLookup& programs,
                   const QList<QByteArray>& currentDesktops) {
    // The fields are views into entry, which outlives this call.
    return opensAsBundle(EntryFields::of(entry), programs, currentDesktops);
}

bool fileOpensAsBundle(const QString& path, const DesktopContext& context) {
    return readBundle(path, context).has_value();
}

std::optional<DesktopEntryFile> readBundle(const QString& path, const DesktopContext& context) {
    // With AT_FDCWD a relative path is taken from the current folder.
    auto bytes = EntryFiles::read(AT_FDCWD, QFile::encodeName(path).constData(), path);
    if (!bytes)
        return std::nullopt;
    auto entry = DesktopEntryFile::parse(std::move(*bytes));
    // Made afresh for each call, so no answer about a program is carried over from an earlier one.
    ProgramLookup programs(context.searchPath, ProgramLookup::Search::askEachFolder);
    if (!entry || !opensAsBundle(*entry, programs, context.currentDesktops))
        return std::nullopt;
    return entry;
}

} // namespace EntryVerdict
