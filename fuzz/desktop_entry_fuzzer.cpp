// A desktop entry file: any bytes either parse or are refused, every value the
// catalogue reads can be asked of every group without fault, the scan's single
// pass refuses the same bytes and finds the same values, and a file of
// UTF-8 text reads as GLib reads it (GIO launches what GLib reads). The input
// as an Exec line, and every Exec value, splits into words as GLib's
// g_shell_parse_argv splits it.
#include "catalog/DesktopEntryFile.h"
#include "catalog/EntryFields.h"
#include "catalog/ShellWords.h"

#include <cstdlib>
#include <glib.h>
#include <memory>

namespace {

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFree>;

struct StrvFree {
    void operator()(gchar** strv) const { g_strfreev(strv); }
};
using Strv = std::unique_ptr<gchar*, StrvFree>;

void checkAccessors(const DesktopEntryFile& file) {
    const QList<QByteArray> groups = file.groups();
    if (groups.isEmpty() ? !file.startGroup().isNull() : groups.first() != file.startGroup())
        std::abort();
    static const QList<QByteArray> keys{
        "Type",      "Name", "Exec",    "TryExec", "Hidden",          "NoDisplay", "OnlyShowIn",
        "NotShowIn", "Icon", "Version", "Actions", "DBusActivatable", "Encoding",  "X-Other"};
    static const QList<QByteArray> languages{"de_DE.UTF-8@euro", "de_DE", "de", "sr@latin"};
    for (const QByteArray& group : groups) {
        for (const QByteArray& key : keys) {
            const auto raw = file.rawValue(group, key);
            const auto text = file.string(group, key);
            const auto utf8 = file.utf8String(group, key);
            (void)file.localeString(group, key, languages);
            (void)file.stringList(group, key);
            (void)file.boolean(group, key);
            // The escapes are undone the same whichever way the value is asked for.
            if (text.has_value() != utf8.has_value() || (text && text->toUtf8() != *utf8))
                std::abort();
            if (text && !raw)
                std::abort();
        }
    }
}

// Same verdict as GLib's key file, the same groups in the same order, and for
// each of GLib's keys the same text. Bytes that are not UTF-8, or hold a NUL,
// are left out: GLib reads them in ways of its own (a NUL ends a line there).
void checkAgainstGLib(const QByteArray& bytes, const std::optional<DesktopEntryFile>& file) {
    if (!QByteArrayView(bytes).isValidUtf8() || bytes.contains('\0'))
        return;
    const KeyFile glib(g_key_file_new());
    const bool loaded = g_key_file_load_from_data(glib.get(), bytes.constData(),
                                                  gsize(bytes.size()), G_KEY_FILE_NONE, nullptr);
    if (loaded != file.has_value())
        std::abort();
    if (!file)
        return;
    gsize groupCount = 0;
    const Strv groups(g_key_file_get_groups(glib.get(), &groupCount));
    const QList<QByteArray> ours = file->groups();
    if (qsizetype(groupCount) != ours.size())
        std::abort();
    for (gsize g = 0; g < groupCount; ++g) {
        const char* group = groups.get()[g];
        if (ours[qsizetype(g)] != group)
            std::abort();
        gsize keyCount = 0;
        const Strv keys(g_key_file_get_keys(glib.get(), group, &keyCount, nullptr));
        for (gsize k = 0; k < keyCount; ++k) {
            const char* key = keys.get()[k];
            gchar* text = g_key_file_get_string(glib.get(), group, key, nullptr);
            const auto mine = file->utf8String(group, key);
            const bool same = text ? mine && *mine == QByteArrayView(text) : !mine;
            g_free(text);
            if (!same)
                std::abort();
        }
    }
}

// The program GLib finds in an Exec line, or none where it refuses the line.
// A NUL ends GLib's line: such lines are left out.
void checkProgramAgainstGLib(QByteArrayView line) {
    if (line.contains('\0'))
        return;
    const QByteArray text = line.toByteArray();
    gchar** argv = nullptr;
    const bool parsed = g_shell_parse_argv(text.constData(), nullptr, &argv, nullptr);
    const Strv words(argv);
    const std::optional<QByteArray> ours = ShellWords::program(line);
    if (parsed != ours.has_value() || (parsed && *ours != QByteArrayView(words.get()[0])))
        std::abort();
}

void dropWarning(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // GLib 2.74 warns of its own twice-set error for a value that ends in a
    // backslash, once per such input.
    g_log_set_handler("GLib", G_LOG_LEVEL_WARNING, &dropWarning, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto file = DesktopEntryFile::parse(bytes);
    if (file) {
        checkAccessors(*file);
        for (const QByteArray& group : file->groups()) {
            if (const auto exec = file->utf8String(group, "Exec"))
                checkProgramAgainstGLib(*exec);
        }
    }
    static const QList<QByteArray> languages{"de_DE", "de", "sr@latin", "de", ""};
    const auto fields = EntryFields::read(bytes, languages);
    if (fields.has_value() != file.has_value() ||
        (file && *fields != EntryFields::of(*file, languages)))
        std::abort();
    if (fields)
        (void)fields->localizedName();
    checkAgainstGLib(bytes, file);
    checkProgramAgainstGLib(bytes);
    return 0;
}
