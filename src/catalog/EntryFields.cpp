/*
 * Gathers the few keys that decide an entry's verdict and name, either straight from the text in
 * one pass or from an entry already parsed. Both ways fill the same fields through one key table
 * and treat repeated languages alike, so their results can be compared. Values stay raw views, so
 * the text or the parsed entry must outlive them; escapes are undone only when a name is asked
 * for.
 */
#include "EntryFields.h"

#include "DesktopEntryFile.h"
#include "DesktopEntryLines.h"
#include "EntryVerdict.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

using Field = std::optional<QByteArrayView> EntryFields::*;

// The untranslated keys read, each with its field.
constexpr std::array<std::pair<QByteArrayView, Field>, 8> fields{{
    {"Type", &EntryFields::type},
    {"TryExec", &EntryFields::tryExec},
    {"Exec", &EntryFields::exec},
    {"Hidden", &EntryFields::hidden},
    {"NoDisplay", &EntryFields::noDisplay},
    {"OnlyShowIn", &EntryFields::onlyShowIn},
    {"NotShowIn", &EntryFields::notShowIn},
    {"Name", &EntryFields::name},
}};

constexpr QByteArrayView nameKey = "Name";

// Sizes and first bytes first: most keys and languages differ there already.
bool same(QByteArrayView a, QByteArrayView b) {
    // The isEmpty() test guards front(), which needs at least one byte.
    return a.size() == b.size() &&
           (a.isEmpty() ||
            (a.front() == b.front() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0));
}

// The language of a "Name[<language>]" key, as it parsed: a name and a bracketed suffix.
std::optional<QByteArrayView> nameLanguage(QByteArrayView key, qsizetype nameSize) {
    if (nameSize == key.size() || !same(key.first(nameSize), nameKey))
        return std::nullopt;
    // For "Name[de]" nameSize is 4 and the key has 8 bytes, so this takes 2 bytes from 5: "de".
    return key.sliced(nameSize + 1, key.size() - nameSize - 2);
}

// Stores one pair of the desktop group. Assigning over an earlier value is what makes the last of
// two equal keys win.
void take(EntryFields& entry, const DesktopEntryLines::Line& pair,
          const QList<QByteArray>& languages) {
    if (const auto language = nameLanguage(pair.name, pair.nameSize)) {
        for (qsizetype i = 0; i < languages.size(); ++i) {
            if (same(languages[i], *language)) {
                entry.translatedNames[i] = pair.value;
                return;
            }
        }
        // A Name in a language nobody asked for is dropped here.
        return;
    }
    // "Exec[de]" has a name of 4 bytes in a key of 8, so it cannot overwrite Exec.
    if (pair.nameSize != pair.name.size())
        return; // a translation of another key
    for (const auto& [key, field] : fields) {
        if (same(pair.name, key)) {
            entry.*field = pair.value;
            return;
        }
    }
}

} // namespace

std::optional<EntryFields> EntryFields::read(QByteArrayView text,
                                             const QList<QByteArray>& languages) {
    EntryFields entry;
    // One empty slot for each language, as take() writes by index and a missing translation must
    // stay none.
    entry.translatedNames.resize(languages.size());
    bool firstGroup = true;
    bool inDesktopGroup = false;
    const bool read = DesktopEntryLines(text).read(
        [&](QByteArrayView group) {
            // A group named again goes on where it was left.
            inDesktopGroup = group == QByteArrayView(EntryVerdict::desktopGroup);
            // The exchange gives true for the first group only, so later groups leave the flag
            // alone.
            if (std::exchange(firstGroup, false))
                entry.startsWithDesktopGroup = inDesktopGroup;
        },
        [&](const DesktopEntryLines::Line& pair) {
            if (inDesktopGroup)
                take(entry, pair, languages);
        });
    // A refusal on the last line still discards all the fields gathered before it.
    return read ? std::optional(std::move(entry)) : std::nullopt;
}

EntryFields EntryFields::of(const DesktopEntryFile& file, const QList<QByteArray>& languages) {
    const char* const group = EntryVerdict::desktopGroup;
    EntryFields entry;
    entry.startsWithDesktopGroup = file.startGroup() == QByteArrayView(group);
    for (const auto& [key, field] : fields)
        entry.*field = file.rawValue(group, key);
    entry.translatedNames.reserve(languages.size());
    for (const QByteArray& language : languages) {
        // The first of equal languages takes the translation, as in localeString.
        const bool earlier = languages.indexOf(language) < entry.translatedNames.size();
        // The size is the index of the language at hand. With de, en, de, the third finds index 0
        // below 2 and gets none, just as take() fills only the first match.
        entry.translatedNames.append(
            earlier ? std::nullopt
                    : file.rawValue(group, nameKey.toByteArray() + '[' + language + ']'));
    }
    return entry;
}

// A translation that does not unescape is passed over for the next language. An empty one does
// count, as only none moves the search on.
std::optional<QString> EntryFields::localizedName() const {
    for (const auto& translation : translatedNames) {
        if (translation) {
            if (auto value = DesktopEntryFile::unescapeString(*translation))
                return value;
        }
    }
    return name ? DesktopEntryFile::unescapeString(*name) : std::nullopt;
}
