/*
 * Finds the installed desktop entries that run a given program. A call walks the application
 * folders in order of precedence, parses an entry only if its modification time or size differs
 * from the cached one, and finally drops cached files it did not meet. The mutex is held for the
 * whole walk, so a slow disk also holds up other callers.
 */
#include "platform/linux/processes/EntryPrograms.h"

#include "platform/files/ApplicationFolderTree.h"
#include "platform/files/ApplicationFolders.h"
#include "platform/linux/GObjectPtr.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <glib.h>
#include <memory>

namespace {

// The key file getters hand their strings over to the caller, who must release them with g_free.
struct StringFree {
    void operator()(char* text) const { g_free(text); }
};
using OwnedText = std::unique_ptr<char, StringFree>;

} // namespace

std::optional<ExecProgram> EntryPrograms::programOfFile(const QString& path) {
    static constexpr char group[] = "Desktop Entry";
    const GKeyFilePtr file(g_key_file_new());
    const QByteArray name = QFile::encodeName(path);
    if (!g_key_file_load_from_file(file.get(), name.constData(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    const OwnedText type(g_key_file_get_string(file.get(), group, "Type", nullptr));
    const OwnedText exec(g_key_file_get_string(file.get(), group, "Exec", nullptr));
    // The getter gives false for a missing Hidden key, so only an entry that sets it to true is
    // left out here.
    if (!type || qstrcmp(type.get(), "Application") != 0 || !exec ||
        g_key_file_get_boolean(file.get(), group, "Hidden", nullptr))
        return std::nullopt;
    gchar** argv = nullptr;
    // Splits the line as a shell would, without running it: `viewer "two words"` gives viewer and
    // two words. On failure argv is not filled, so there is nothing to free on that path.
    if (!g_shell_parse_argv(exec.get(), nullptr, &argv, nullptr))
        return std::nullopt;
    QStringList words;
    for (gchar** word = argv; *word; ++word)
        words.append(QString::fromUtf8(*word));
    g_strfreev(argv);
    return ExecProgram::of(words);
}

QList<EntryPrograms::Entry> EntryPrograms::running(const ExecProgram& program,
                                                   const QString& except) {
    const QMutexLocker lock(&m_mutex);
    QList<Entry> entries;
    QSet<QString> seenIds;
    QSet<QString> seenPaths;
    for (const QString& folder : ApplicationFolders::inPrecedenceOrder()) {
        const UniqueFd opened = ApplicationFolderTree::open(folder);
        if (!opened.isValid())
            continue;
        for (const ApplicationFolderTree::Entry& entry :
             ApplicationFolderTree::list(opened.get()).entries) {
            if (seenIds.contains(entry.id))
                continue; // masked by a copy in a folder of higher precedence
            // Noted before the file is parsed, so an entry that is hidden or unusable still masks
            // the copies in later folders.
            seenIds.insert(entry.id);
            const QString path = folder + QLatin1Char('/') + QFile::decodeName(entry.relativePath);
            seenPaths.insert(path);
            const QFileInfo info(path);
            // Creates an empty record for a new path. Its size of -1 matches no real file, so the
            // comparison below leads to a first reading.
            File& file = m_files[path];
            if (file.modified != info.lastModified() || file.size != info.size()) {
                file.modified = info.lastModified();
                file.size = info.size();
                // An entry without a usable program is remembered as well, and is not parsed again
                // until its file changes.
                file.program = programOfFile(path);
            }
            if (entry.id != except && file.program && file.program->path == program.path &&
                file.program->script == program.script)
                entries.append({entry.id, *file.program});
        }
    }
    // Masked copies never reach seenPaths, so they leave the cache along with deleted files.
    m_files.removeIf([&seenPaths](const auto& file) { return !seenPaths.contains(file.key()); });
    return entries;
}
