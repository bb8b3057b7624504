/*
 * Builds a tree of desktop entries and the small programs they refer to, from a seeded random
 * generator, so that the same count gives the same files again. A full generation clears the root
 * and lays out the folders and programs first; a later addition only writes further entries into
 * that layout. Both end in the same loop, which composes each entry in memory, writes it to a file
 * named after its number and adds up the bytes.
 */
#include "EntryTreeGenerator.h"

#include <QDir>
#include <QFile>
#include <random>

namespace {

const char* const languages[] = {
    "ar", "bg", "ca", "cs", "da", "de",       "el", "en_GB", "es", "et", "eu",    "fi",   "fr",
    "gl", "he", "hu", "id", "it", "ja",       "ko", "lt",    "nb", "nl", "pl",    "pt",   "pt_BR",
    "ro", "ru", "sk", "sl", "sr", "sr@latin", "sv", "tr",    "uk", "vi", "zh_CN", "zh_TW"};
const char* const words[] = {"Editor", "Viewer",   "Player", "Browser", "Manager",  "Studio",
                             "Notes",  "Terminal", "Mail",   "Chat",    "Calendar", "Photos",
                             "Music",  "Maps",     "Files",  "Office",  "Draw",     "Calculator"};
const char* const mimeTypes[] = {"text/plain",
                                 "text/html",
                                 "text/xml",
                                 "text/markdown",
                                 "text/csv",
                                 "text/x-csrc",
                                 "text/x-c++src",
                                 "text/x-python",
                                 "application/json",
                                 "application/xml",
                                 "application/pdf",
                                 "application/zip",
                                 "application/x-tar",
                                 "application/vnd.oasis.opendocument.text",
                                 "application/vnd.ms-excel",
                                 "image/png",
                                 "image/jpeg",
                                 "image/gif",
                                 "image/svg+xml",
                                 "image/webp",
                                 "image/tiff",
                                 "audio/mpeg",
                                 "audio/ogg",
                                 "audio/flac",
                                 "video/mp4",
                                 "video/webm",
                                 "video/x-matroska",
                                 "x-scheme-handler/http",
                                 "x-scheme-handler/https",
                                 "x-scheme-handler/mailto",
                                 "inode/directory",
                                 "application/x-shellscript"};
const char* const systemPrograms[] = {"sh", "env", "cat"};
// Shared by the entries, which name tool-0 to tool-63, and by the loop that creates these files.
// The two must agree, or entries would name programs that do not exist.
constexpr int ownPrograms = 64;

// The array's length is deduced from the argument. The distribution includes both its ends, hence
// N - 1.
template <typename T, size_t N> const T& pick(const T (&items)[N], std::mt19937& random) {
    return items[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

// Writes the plain key, then count translations in neighbouring languages from a random start,
// wrapping at the end of the table: start 36 with count 3 gives zh_CN, zh_TW and ar. As neighbours
// differ, no key repeats while count stays within the 38 languages; the callers ask for 14 at
// most.
QByteArray translated(const QByteArray& key, const QByteArray& text, int count,
                      std::mt19937& random) {
    QByteArray lines = key + '=' + text + '\n';
    const int start = std::uniform_int_distribution<int>(0, int(std::size(languages)) - 1)(random);
    for (int i = 0; i < count; ++i) {
        const QByteArray language = languages[(start + i) % std::size(languages)];
        lines += key + '[' + language + "]=" + text + " (" + language + ")\n";
    }
    return lines;
}

// Every draw advances the shared generator, so an entry depends on all draws before it. One more
// draw here changes every later entry of the tree, and figures from before and after are then
// measured on different files.
QByteArray entry(int index, std::mt19937& random) {
    auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QByteArray name = QByteArray(pick(words, random)) + ' ' + QByteArray::number(index);
    // About one entry in ten names a program of the system, the others one of the tree's own.
    const QByteArray program = between(0, 9) == 0
                                   ? QByteArray(pick(systemPrograms, random))
                                   : "tool-" + QByteArray::number(between(0, ownPrograms - 1));
    // Generic names and action names get half as many, rounded down: 3 translations of the name go
    // with 1 of the generic name.
    const int translations = between(3, 14);
    QByteArray text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += translated("Name", name, translations, random);
    text += translated("GenericName", pick(words, random), translations / 2, random);
    text += translated("Comment",
                       "Work with your " + QByteArray(pick(words, random)).toLower() +
                           " documents and projects",
                       translations, random);
    text += "Exec=" + program + " --instance " + QByteArray::number(index) + " %U\n";
    text += "TryExec=" + program + "\n";
    text += "Icon=application-" + QByteArray::number(index % 97) + "\nTerminal=false\n";
    text += "StartupNotify=true\nCategories=Utility;Office;\n";
    text += "Keywords=" + QByteArray(pick(words, random)) + ';' + pick(words, random) + ";\n";
    text += "MimeType=";
    const int types = between(5, 30);
    // Takes neighbouring types from the entry's own number onwards: entry 30 with 5 types gets the
    // last two of the table and then the first three. At most 30 of the 32 are taken, so none
    // appears twice.
    for (int i = 0; i < types; ++i)
        text += QByteArray(mimeTypes[(index + i) % std::size(mimeTypes)]) + ';';
    text += '\n';
    const int actions = between(1, 3);
    text += "Actions=";
    for (int a = 0; a < actions; ++a)
        text += "action-" + QByteArray::number(a) + ';';
    text += '\n';
    // The group names must repeat the identifiers listed under Actions, since an action is found
    // by that name.
    for (int a = 0; a < actions; ++a) {
        text += "\n[Desktop Action action-" + QByteArray::number(a) + "]\n";
        text += translated("Name", "New Window " + QByteArray::number(a), translations / 2, random);
        text += "Exec=" + program + " --action " + QByteArray::number(a) + '\n';
    }
    return text;
}

} // namespace

// Deletes everything under the root first, so the root must be a folder of its own, and anything
// else meant to live there has to be written after this call.
qint64 EntryTreeGenerator::generate(int count) {
    QDir(m_root).removeRecursively();
    QDir().mkpath(dataHome() + QStringLiteral("/applications"));
    QDir().mkpath(entriesFolder());
    QDir().mkpath(m_root + QStringLiteral("/bin"));
    for (int i = 0; i < ownPrograms; ++i) {
        QFile program(m_root + QStringLiteral("/bin/tool-%1").arg(i));
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\nexit 0\n");
        program.close();
        // TryExec accepts only an executable file, so without these bits the entries that name the
        // tools would not be listed.
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                               QFileDevice::ExeOther);
    }
    return write(0, count, 20240305);
}

// Expects the folders of an earlier generate and removes nothing. The first number is also the
// seed, so the same call writes the same entries; a number already in use overwrites its file.
qint64 EntryTreeGenerator::add(int first, int count) {
    return write(first, count, quint32(first));
}

qint64 EntryTreeGenerator::write(int first, int count, quint32 seed) const {
    std::mt19937 random(seed);
    qint64 total = 0;
    for (int i = first; i < first + count; ++i) {
        const QByteArray text = entry(i, random);
        // The number is padded to five digits, so entry 42 becomes App00042. The file is closed at
        // the end of each pass, when its object goes out of scope.
        QFile file(entriesFolder() +
                   QStringLiteral("/org.example.App%1.desktop").arg(i, 5, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        total += text.size();
    }
    return total;
}
