/*
 * Parses a desktop entry file once and answers lookups from views into the bytes it keeps. parse
 * hands the text to DesktopEntryLines, whose callbacks record groups and pairs in file order;
 * m_pairs and m_pairKeys run in parallel, one number per pair. Lookups go through groupIndex, scan
 * the numbers and compare full names only on a match. Values stay escaped until asked for, so a
 * malformed value fails its own lookup and not the parse.
 */
#include "DesktopEntryFile.h"

#include "DesktopEntryLines.h"

#include <QVarLengthArray>

namespace {

// The name of a key, before its "[locale]".
QByteArrayView nameOf(QByteArrayView key) {
    const qsizetype bracket = key.indexOf('[');
    return bracket < 0 ? key : key.first(bracket);
}

// Its size and three of its bytes: two names of the same tag are rare.
constexpr quint32 tagOf(QByteArrayView name) {
    // An empty name has no first or last byte to read.
    if (name.isEmpty())
        return 0;
    const auto byte = [&name](qsizetype i) { return quint32(quint8(name[i])); };
    // "Name" has size 4 and the bytes N, m and e, which gives 0x044E6D65. Sizes above 255 lose
    // their high bits and tags can collide, so a match must still be confirmed against the name
    // itself.
    return (quint32(name.size()) << 24) ^ (byte(0) << 16) ^ (byte(name.size() / 2) << 8) ^
           byte(name.size() - 1);
}

// A pair's group and the tag of its key's name in one number, searched through fast.
quint64 pairKey(int group, quint32 tag) {
    // The group fills the upper 32 bits, so equal tags in different groups never match.
    return (quint64(quint32(group)) << 32) | tag;
}

// Up to this many groups are found by comparing their names one by one.
constexpr size_t groupsWithoutIndex = 8;

// A value without a backslash, as most are, is split or copied as it stands.
void splitPlain(QByteArrayView raw, QList<QByteArray>& pieces) {
    // A ';' ends a piece, so a final one adds nothing while an empty piece in the middle is kept:
    // "a;;b;" gives "a", "" and "b". The escaped path below splits the same way.
    while (!raw.isEmpty()) {
        const qsizetype semicolon = raw.indexOf(';');
        if (semicolon < 0) {
            pieces.append(raw.toByteArray());
            return;
        }
        pieces.append(raw.first(semicolon).toByteArray());
        raw = raw.sliced(semicolon + 1);
    }
}

// Undoes the escapes; with `pieces`, also splits at unescaped ';'.
bool unescape(QByteArrayView raw, QByteArray& out, QList<QByteArray>* pieces) {
    if (!raw.isValidUtf8())
        return false;
    if (!raw.contains('\\')) {
        if (pieces)
            splitPlain(raw, *pieces);
        else
            out = raw.toByteArray();
        return true;
    }
    out.clear();
    // No escape grows when undone, so the raw size is enough.
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\') {
            // In a list, out holds only the piece being built.
            if (pieces && c == ';') {
                pieces->append(out);
                out.clear();
            } else {
                out.append(c);
            }
            continue;
        }
        if (++i == raw.size())
            return pieces == nullptr; // a text drops a lone final backslash; a list fails
        switch (raw[i]) {
        case 's':
            out.append(' ');
            break;
        case 'n':
            out.append('\n');
            break;
        case 't':
            out.append('\t');
            break;
        case 'r':
            out.append('\r');
            break;
        case '\\':
            out.append('\\');
            break;
        case ';':
            // For `a\;b;c` a list gives "a;b" and "c", while a text keeps the backslash and comes
            // out unchanged.
            if (!pieces) {
                out.append("\\;");
                break;
            }
            out.append(';');
            break;
        default:
            // GLib keeps an unknown escape as written in a text, and refuses the list.
            if (pieces)
                return false;
            out.append('\\').append(raw[i]);
            break;
        }
    }
    // The last piece may lack its ';'. An empty rest is what a closing ';' leaves and is no item.
    if (pieces && !out.isEmpty())
        pieces->append(out);
    return true;
}

} // namespace

std::optional<DesktopEntryFile> DesktopEntryFile::parse(QByteArray bytes) {
    DesktopEntryFile file;
    // The bytes must be in place before any view is taken, since groups, keys and values all point
    // into them.
    file.m_bytes = std::move(bytes);
    const QByteArrayView all(file.m_bytes);
    // About one pair per line of text.
    file.m_pairs.reserve(size_t(all.size() / 40 + 8));
    file.m_pairKeys.reserve(file.m_pairs.capacity());
    const bool read = DesktopEntryLines(all).read(
        [&file](QByteArrayView group) { file.enterGroup(group); },
        [&file](const DesktopEntryLines::Line& pair) {
            // Both vectors must grow together: a position found in one is used in the other. The
            // pair belongs to the group entered last.
            file.m_pairs.push_back({pair.name, pair.nameSize, pair.value});
            file.m_pairKeys.push_back(
                pairKey(file.m_currentGroup, tagOf(pair.name.first(pair.nameSize))));
        });
    // Moving the file hands over the byte array's buffer, so the views into it stay valid.
    return read ? std::optional(std::move(file)) : std::nullopt;
}

// A group header seen again returns to its first index, so its later pairs join the earlier ones
// and groups() lists the name once.
void DesktopEntryFile::enterGroup(QByteArrayView name) {
    m_currentGroup = groupIndex(name);
    if (m_currentGroup >= 0)
        return;
    m_currentGroup = int(m_groups.size());
    m_groups.push_back(name);
    if (m_groups.size() > groupsWithoutIndex) {
        // The ninth group starts the index: the first eight are added here and the new one below.
        // groupIndex relies on the index alone from this size on, so it must then hold every
        // group.
        if (m_groupIndexes.isEmpty()) {
            for (size_t group = 0; group + 1 < m_groups.size(); ++group)
                m_groupIndexes.insert(m_groups[group], int(group));
        }
        m_groupIndexes.insert(name, m_currentGroup);
    }
}

int DesktopEntryFile::groupIndex(QByteArrayView group) const {
    if (m_groups.size() > groupsWithoutIndex)
        return m_groupIndexes.value(group, -1);
    for (size_t index = 0; index < m_groups.size(); ++index) {
        if (m_groups[index] == group)
            return int(index);
    }
    return -1;
}

QList<QByteArray> DesktopEntryFile::groups() const {
    QList<QByteArray> names;
    names.reserve(qsizetype(m_groups.size()));
    for (const auto& group : m_groups)
        names.append(group.toByteArray());
    return names;
}

// A view into the file's bytes, valid only while they live; null when there is no group.
QByteArrayView DesktopEntryFile::startGroup() const {
    return m_groups.empty() ? QByteArrayView() : m_groups.front();
}

std::optional<QByteArrayView> DesktopEntryFile::rawValue(QByteArrayView group,
                                                         QByteArrayView key) const {
    const int index = groupIndex(group);
    if (index < 0)
        return std::nullopt;
    // The stored tags cover the bare name, so a key such as "Name[de]" must lose its locale here;
    // the full key is compared afterwards.
    const quint64 wanted = pairKey(index, tagOf(nameOf(key)));
    // Searching from the end makes the last of several equal keys win.
    for (size_t pair = m_pairKeys.size(); pair-- > 0;) {
        if (m_pairKeys[pair] == wanted && m_pairs[pair].key == key)
            return m_pairs[pair].value;
    }
    return std::nullopt;
}

// No value means either that the key is absent or that its text is refused; callers cannot tell
// which.
std::optional<QString> DesktopEntryFile::string(QByteArrayView group, QByteArrayView key) const {
    const auto raw = rawValue(group, key);
    return raw ? unescapeString(*raw) : std::nullopt;
}

std::optional<QByteArray> DesktopEntryFile::utf8String(QByteArrayView group,
                                                       QByteArrayView key) const {
    const auto raw = rawValue(group, key);
    return raw ? unescapeUtf8(*raw) : std::nullopt;
}

std::optional<QString> DesktopEntryFile::localeString(QByteArrayView group, QByteArrayView key,
                                                      const QList<QByteArray>& languages) const {
    // One pass: the last "key[<language>]" of each wanted language, then the
    // first of those in the languages' order whose value is usable.
    const int index = groupIndex(group);
    if (index < 0)
        return std::nullopt;
    // One slot per wanted language, in order of preference, null until a translation turns up.
    QVarLengthArray<const Pair*, 8> translations(languages.size(), nullptr);
    // A key read is "name" or "name[locale]" (other keys do not parse).
    const quint64 wanted = pairKey(index, tagOf(key));
    for (size_t position = 0; position < m_pairs.size(); ++position) {
        const Pair& pair = m_pairs[position];
        const QByteArrayView name = pair.key;
        // The size check leaves out the untranslated key and keeps the slice below from getting a
        // negative length.
        if (m_pairKeys[position] != wanted || pair.nameSize != key.size() ||
            name.size() < key.size() + 2 || !name.startsWith(key))
            continue;
        // For "Name[de]" and the key "Name" this takes 8 - 4 - 2 = 2 bytes from position 5: "de".
        const QByteArrayView locale = name.sliced(key.size() + 1, name.size() - key.size() - 2);
        for (qsizetype i = 0; i < languages.size(); ++i) {
            if (languages[i] == locale) {
                // A later duplicate in the file overwrites an earlier one. A language listed twice
                // fills only its first slot, which is tried first anyway.
                translations[i] = &pair;
                break;
            }
        }
    }
    for (const Pair* pair : translations) {
        if (pair) {
            // A translation that is not valid UTF-8 is passed over for the next language.
            if (auto value = unescapeString(pair->value))
                return value;
        }
    }
    return string(group, key);
}

std::optional<QStringList> DesktopEntryFile::stringList(QByteArrayView group,
                                                        QByteArrayView key) const {
    const auto raw = rawValue(group, key);
    return raw ? unescapeList(*raw) : std::nullopt;
}

std::optional<bool> DesktopEntryFile::boolean(QByteArrayView group, QByteArrayView key) const {
    const auto raw = rawValue(group, key);
    return raw ? parseBoolean(*raw) : std::nullopt;
}

std::optional<QString> DesktopEntryFile::unescapeString(QByteArrayView raw) {
    QByteArray storage;
    const auto text = unescapeUtf8(raw, storage);
    // The text may point into the local storage, so it is converted before returning.
    return text ? std::optional(QString::fromUtf8(*text)) : std::nullopt;
}

std::optional<QByteArray> DesktopEntryFile::unescapeUtf8(QByteArrayView raw) {
    QByteArray out;
    if (!unescape(raw, out, nullptr))
        return std::nullopt;
    return out;
}

// Avoids a copy where it can: without a backslash the result views raw and storage is untouched,
// otherwise it views storage. The caller must keep both alive and unchanged while using the
// result.
std::optional<QByteArrayView> DesktopEntryFile::unescapeUtf8(QByteArrayView raw,
                                                             QByteArray& storage) {
    if (!raw.contains('\\'))
        return raw.isValidUtf8() ? std::optional(raw) : std::nullopt;
    if (!unescape(raw, storage, nullptr))
        return std::nullopt;
    return QByteArrayView(storage);
}

std::optional<QStringList> DesktopEntryFile::unescapeList(QByteArrayView raw) {
    QByteArray out;
    QList<QByteArray> pieces;
    // An empty value succeeds with an empty list; out is only scratch space here.
    if (!unescape(raw, out, &pieces))
        return std::nullopt;
    QStringList items;
    items.reserve(pieces.size());
    for (const auto& piece : pieces)
        items.append(QString::fromUtf8(piece));
    return items;
}

// Only blanks at the end are dropped, and the match is exact: "True" or an empty value gives no
// answer rather than false.
std::optional<bool> DesktopEntryFile::parseBoolean(QByteArrayView raw) {
    qsizetype length = raw.size();
    while (length > 0 && DesktopEntryLines::isBlank(raw[length - 1]))
        --length;
    const QByteArrayView word = raw.first(length);
    if (word == QByteArrayView("true") || word == QByteArrayView("1"))
        return true;
    if (word == QByteArrayView("false") || word == QByteArrayView("0"))
        return false;
    return std::nullopt;
}
