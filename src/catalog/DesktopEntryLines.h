#pragma once

#include <QByteArrayView>
#include <array>
#include <cstring>

// The lines of a desktop entry file as GLib's key files read them: groups
// ("[Desktop Entry]"), "key=value" pairs, comments and blank lines, "\r\n"
// ending a line as "\n" does. A text GLib would refuse to load does not read:
// a pair before any group, a line that is none of these, a bad group or key
// name, or an Encoding other than UTF-8 in the start group.
class DesktopEntryLines {
public:
    struct Line {
        enum Kind { group, pair, end, invalid };
        Kind kind = end;
        // The group's name, or the pair's key as written ("Name[de]").
        QByteArrayView name;
        // Of a pair: the size of the key's name, before any "[locale]".
        qsizetype nameSize = 0;
        // Of a pair: the value as written, leading blanks removed.
        QByteArrayView value;
    };

    // The views it gives point into `text`.
    explicit DesktopEntryLines(QByteArrayView text) : m_text(text) {}

    // The next group or pair; `end` after the last; `invalid` where the text
    // stops being one GLib loads, after which nothing more is read. Inline,
    // as it runs for every line of every entry a scan reads.
    Line next();

    // Every group and pair in order, to `onGroup(name)` and `onPair(line)`:
    // false where the text does not read.
    template <typename OnGroup, typename OnPair> bool read(OnGroup&& onGroup, OnPair&& onPair) {
        for (;;) {
            const Line line = next();
            switch (line.kind) {
            case Line::end:
                return true;
            case Line::invalid:
                return false;
            case Line::group:
                onGroup(line.name);
                break;
            case Line::pair:
                onPair(line);
                break;
            }
        }
    }

    // GLib's blanks: a vertical tab is none.
    static bool isBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    }

private:
    // What each byte is to a key.
    enum KeyByte : quint8 { endsName = 1, inLocale = 2 };
    static const std::array<quint8, 256> keyBytes;

    // Past a locale's letters and digits of any script and "-_.@".
    qsizetype localeEnd(qsizetype from) const {
        qsizetype i = from;
        while (i < m_text.size() && (keyBytes[quint8(m_text[i])] & inLocale))
            ++i;
        return i < m_text.size() && quint8(m_text[i]) >= 0x80 ? nonAsciiLocaleEnd(i) : i;
    }

    // The rarer lines and bytes, out of line.
    Line group(qsizetype at);
    qsizetype nonAsciiLocaleEnd(qsizetype from) const;
    static bool isUtf8Name(QByteArrayView encoding);
    Line refuse() {
        m_at = m_text.size();
        return {Line::invalid, {}, 0, {}};
    }

    qsizetype endOfLine(qsizetype from) const {
        // memchr itself, without the general search's setting up.
        const void* found = from < m_text.size() ? std::memchr(m_text.data() + from, '\n',
                                                               size_t(m_text.size() - from))
                                                 : nullptr;
        return found ? static_cast<const char*>(found) - m_text.data() : m_text.size();
    }

    // Where the text of a line ending at `end` ends: "\r\n" ends a line as
    // "\n" does; the last line keeps a final '\r'.
    qsizetype contentEnd(qsizetype end) const {
        return end < m_text.size() && m_text[end - 1] == '\r' ? end - 1 : end;
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
    QByteArrayView m_startGroup; // null before the first group
    bool m_inStartGroup = false;
};

// One pass over each line: the key is checked as it is found, and only the
// value is searched for the line's end.
[[gnu::always_inline]] inline DesktopEntryLines::Line DesktopEntryLines::next() {
    const char* const text = m_text.data();
    const qsizetype size = m_text.size();
    for (qsizetype at = m_at; at < size; at = m_at) {
        while (at < size && text[at] != '\n' && isBlank(text[at]))
            ++at;
        if (at == size)
            break;
        if (text[at] == '\n' || text[at] == '#') { // a blank line or a comment
            m_at = text[at] == '\n' ? at + 1 : endOfLine(at) + 1;
            continue;
        }
        if (text[at] == '[')
            return group(at); // any other line that starts so is not a key either
        if (m_startGroup.isNull())
            return refuse(); // a pair before any group

        // The key's name: up to the first '=', '[' or ']'.
        qsizetype q = at;
        while (q < size && !(keyBytes[quint8(text[q])] & endsName))
            ++q;
        if (q == size || q == at)
            return refuse(); // no '=' anywhere, or an empty key
        qsizetype nameSize = 0;
        qsizetype keyEnd = 0;
        if (text[q] == '=') {
            keyEnd = q; // the first byte is no blank
            while (isBlank(text[keyEnd - 1]))
                --keyEnd;
            nameSize = keyEnd - at;
        } else if (text[q] == '[' && text[q - 1] != ' ') {
            nameSize = q - at;
            keyEnd = localeEnd(q + 1);
            if (keyEnd == size || text[keyEnd] != ']')
                return refuse();
            for (q = ++keyEnd; q < size && text[q] != '\n' && isBlank(text[q]);)
                ++q;
            if (q == size || text[q] != '=')
                return refuse();
        } else {
            return refuse(); // no '=' on the line, a ']' in the name, or a blank before '['
        }

        const qsizetype end = endOfLine(q + 1);
        const qsizetype valueEnd = contentEnd(end);
        qsizetype valueStart = q + 1;
        while (valueStart < valueEnd && isBlank(text[valueStart]))
            ++valueStart;
        const QByteArrayView key(text + at, keyEnd - at);
        const QByteArrayView value(text + valueStart, valueEnd - valueStart);
        if (m_inStartGroup && key.size() == 8 && std::memcmp(key.data(), "Encoding", 8) == 0 &&
            !isUtf8Name(value))
            return refuse();
        m_at = end + 1;
        return {Line::pair, key, nameSize, value};
    }
    m_at = size;
    return {};
}
