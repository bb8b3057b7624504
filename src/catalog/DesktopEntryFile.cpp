#include "DesktopEntryFile.h"

#include <QChar>
#include <QVarLengthArray>

namespace {

// GLib's blanks: a vertical tab is none.
bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isAsciiControl(char c) {
    return (c >= 0 && c < 0x20) || c == 0x7f;
}

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "[name]" with only blanks after the bracket.
bool isGroupLine(QByteArrayView line, QByteArrayView& name) {
    if (line.isEmpty() || line.front() != '[')
        return false;
    const qsizetype close = line.indexOf(']');
    if (close < 0)
        return false;
    for (qsizetype i = close + 1; i < line.size(); ++i) {
        if (line[i] != ' ' && line[i] != '\t')
            return false;
    }
    name = line.sliced(1, close - 1);
    return true;
}

bool isGroupName(QByteArrayView name) {
    if (name.isEmpty())
        return false;
    for (char c : name) {
        if (c == '[' || c == ']' || isAsciiControl(c))
            return false;
    }
    return true;
}

// Letters and digits of any script, '-', '_', '.', '@'.
qsizetype localeCharsEnd(QByteArrayView key, qsizetype from) {
    qsizetype i = from;
    while (i < key.size()) {
        const char c = key[i];
        if (isAsciiAlnum(c) || c == '-' || c == '_' || c == '.' || c == '@') {
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x80)
            break;
        qsizetype end = i;
        while (end < key.size() && static_cast<unsigned char>(key[end]) >= 0x80)
            ++end;
        const QList<uint> codePoints = QString::fromUtf8(key.sliced(i, end - i)).toUcs4();
        for (uint codePoint : codePoints) {
            if (!QChar::isLetterOrNumber(char32_t(codePoint)))
                return i;
        }
        i = end;
    }
    return i;
}

// A name without '=', '[' or ']', not starting or ending with a space, and an
// optional "[locale]" suffix.
bool isKeyName(QByteArrayView key) {
    qsizetype q = 0;
    while (q < key.size() && key[q] != '=' && key[q] != '[' && key[q] != ']')
        ++q;
    if (q == 0 || key.front() == ' ' || key[q - 1] == ' ')
        return false;
    if (q < key.size() && key[q] == '[') {
        q = localeCharsEnd(key, q + 1);
        if (q >= key.size() || key[q] != ']')
            return false;
        ++q;
    }
    return q == key.size();
}

bool equalsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Undoes the escapes; with `pieces`, also splits at unescaped ';'.
bool unescape(QByteArrayView raw, QByteArray& out, QList<QByteArray>* pieces) {
    if (!raw.isValidUtf8())
        return false;
    out.clear();
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\') {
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
    if (pieces && !out.isEmpty())
        pieces->append(out);
    return true;
}

} // namespace

std::optional<DesktopEntryFile> DesktopEntryFile::parse(QByteArray bytes) {
    DesktopEntryFile file;
    file.m_bytes = std::move(bytes);
    const QByteArrayView all(file.m_bytes);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        const bool lastLine = end < 0;
        if (lastLine)
            end = all.size();
        qsizetype lineEnd = end;
        // "\r\n" ends a line as "\n" does.
        if (!lastLine && lineEnd > start && all[lineEnd - 1] == '\r')
            --lineEnd;
        if (!file.parseLine(all.sliced(start, lineEnd - start)))
            return std::nullopt;
        start = end + 1;
    }
    return file;
}

bool DesktopEntryFile::parseLine(QByteArrayView line) {
    qsizetype first = 0;
    while (first < line.size() && isAsciiSpace(line[first]))
        ++first;
    line = line.sliced(first);
    if (line.isEmpty() || line.front() == '#')
        return true;

    QByteArrayView name;
    if (isGroupLine(line, name)) {
        if (!isGroupName(name))
            return false;
        m_currentGroup = groupIndex(name);
        if (m_currentGroup < 0) {
            m_currentGroup = int(m_groups.size());
            m_groups.push_back(name);
            m_groupIndexes.insert(name, m_currentGroup);
        }
        return true;
    }

    const qsizetype equals = line.indexOf('=');
    if (equals <= 0 || m_currentGroup < 0)
        return false;
    qsizetype keyEnd = equals;
    while (keyEnd > 0 && isAsciiSpace(line[keyEnd - 1]))
        --keyEnd;
    const QByteArrayView key = line.first(keyEnd);
    if (!isKeyName(key))
        return false;
    qsizetype valueStart = equals + 1;
    while (valueStart < line.size() && isAsciiSpace(line[valueStart]))
        ++valueStart;
    const QByteArrayView value = line.sliced(valueStart);
    if (m_currentGroup == 0 && key == QByteArrayView("Encoding") &&
        !equalsIgnoringAsciiCase(value, "UTF-8"))
        return false;
    m_pairs.push_back({m_currentGroup, key, value});
    return true;
}

int DesktopEntryFile::groupIndex(QByteArrayView group) const {
    return m_groupIndexes.value(group, -1);
}

QList<QByteArray> DesktopEntryFile::groups() const {
    QList<QByteArray> names;
    names.reserve(qsizetype(m_groups.size()));
    for (const auto& group : m_groups)
        names.append(group.toByteArray());
    return names;
}

QByteArrayView DesktopEntryFile::startGroup() const {
    return m_groups.empty() ? QByteArrayView() : m_groups.front();
}

std::optional<QByteArrayView> DesktopEntryFile::rawValue(QByteArrayView group,
                                                         QByteArrayView key) const {
    const int index = groupIndex(group);
    if (index < 0)
        return std::nullopt;
    for (auto it = m_pairs.rbegin(); it != m_pairs.rend(); ++it) {
        if (it->group == index && it->key == key)
            return it->value;
    }
    return std::nullopt;
}

std::optional<QString> DesktopEntryFile::string(QByteArrayView group, QByteArrayView key) const {
    const auto raw = rawValue(group, key);
    return raw ? unescapeString(*raw) : std::nullopt;
}

std::optional<QByteArray> DesktopEntryFile::utf8String(QByteArrayView group,
                                                       QByteArrayView key) const {
    const auto raw = rawValue(group, key);
    QByteArray out;
    if (!raw || !unescape(*raw, out, nullptr))
        return std::nullopt;
    return out;
}

std::optional<QString> DesktopEntryFile::localeString(QByteArrayView group, QByteArrayView key,
                                                      const QList<QByteArray>& languages) const {
    // One pass: the last "key[<language>]" of each wanted language, then the
    // first of those in the languages' order whose value is usable.
    const int index = groupIndex(group);
    if (index < 0)
        return std::nullopt;
    QVarLengthArray<const Pair*, 8> translations(languages.size(), nullptr);
    for (const Pair& pair : m_pairs) {
        const QByteArrayView name = pair.key;
        if (pair.group != index || name.size() < key.size() + 2 || !name.startsWith(key) ||
            name[key.size()] != '[' || name.back() != ']')
            continue;
        const QByteArrayView locale = name.sliced(key.size() + 1, name.size() - key.size() - 2);
        for (qsizetype i = 0; i < languages.size(); ++i) {
            if (languages[i] == locale) {
                translations[i] = &pair;
                break;
            }
        }
    }
    for (const Pair* pair : translations) {
        if (pair) {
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
    QByteArray out;
    if (!unescape(raw, out, nullptr))
        return std::nullopt;
    return QString::fromUtf8(out);
}

std::optional<QStringList> DesktopEntryFile::unescapeList(QByteArrayView raw) {
    QByteArray out;
    QList<QByteArray> pieces;
    if (!unescape(raw, out, &pieces))
        return std::nullopt;
    QStringList items;
    items.reserve(pieces.size());
    for (const auto& piece : pieces)
        items.append(QString::fromUtf8(piece));
    return items;
}

std::optional<bool> DesktopEntryFile::parseBoolean(QByteArrayView raw) {
    qsizetype length = raw.size();
    while (length > 0 && isAsciiSpace(raw[length - 1]))
        --length;
    const QByteArrayView word = raw.first(length);
    if (word == QByteArrayView("true") || word == QByteArrayView("1"))
        return true;
    if (word == QByteArrayView("false") || word == QByteArrayView("0"))
        return false;
    return std::nullopt;
}
