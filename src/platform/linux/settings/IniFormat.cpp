#include "platform/linux/settings/IniFormat.h"

#include "IniEscapedValues.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <span>
#include <utility>

namespace IniFormat {

namespace {

bool isHexDigit(char16_t ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

void appendEscapedKey(const QString& key, QByteArray& out) {
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar qch : key) {
        uint ch = qch.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += hex[ch / 16];
            out += hex[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(ch >> shift) & 0xF];
        }
    }
}

QString markedText(const char* marker, const QByteArray& bytes) {
    // Each byte as one Latin-1 character: the escaping below writes every
    // byte outside printable ASCII as \xHH, which reads back as that byte.
    return QLatin1String(marker) + QString::fromLatin1(bytes) + u')';
}

QString variantText(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
        return markedText("@ByteArray(", value.toByteArray());
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        QString text = value.toString();
        if (text.contains(QChar::Null))
            return QStringLiteral("@String(") + text + u')';
        if (text.startsWith(u'@'))
            text.prepend(u'@');
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        const bool isDateTime = value.metaType().id() == QMetaType::QDateTime;
        QByteArray stream;
        {
            QDataStream out(&stream, QIODevice::WriteOnly);
            out.setVersion(isDateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            out << value;
        }
        return markedText(isDateTime ? "@DateTime(" : "@Variant(", stream);
    }
    }
}

// Writes \xH..H for `ch` at `to`; returns the end.
char* hexEscape(char* to, char16_t ch) {
    *to++ = '\\';
    *to++ = 'x';
    char digits[4];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[ch & 0xF];
        ch >>= 4;
    } while (ch != 0);
    while (count > 0)
        *to++ = digits[--count];
    return to;
}

// What each ASCII character is in a value: plain (itself), escaped by a
// backslash before it, or a separator (which makes the value quoted).
enum : quint8 { plainChar = 1, backslashed = 2, separator = 4 };
constexpr auto asciiKinds = [] {
    std::array<quint8, 128> table{};
    for (int ch = 0x20; ch < 0x7F; ++ch)
        table[size_t(ch)] = plainChar;
    table['"'] = table['\\'] = backslashed;
    table[';'] |= separator;
    table[','] |= separator;
    table['='] |= separator;
    return table;
}();
constexpr quint8 kindOf(char16_t ch) {
    return ch < 0x80 ? asciiKinds[ch] : 0;
}

// Characters of UTF-16 text, or bytes taken as Latin-1 characters, escaped
// without quotes. `escapeNextIfHexDigit` carries whether the text before
// ended in a \x escape, so that a long text can be escaped in pieces.
// Written through a pointer into room made once: settings values can be megabytes.
template <typename Char>
void appendEscapedRun(const Char* chars, qsizetype size, bool binary, bool& escapeNextIfHexDigit,
                      QByteArray& out) {
    // Room for the longest text these characters can give: an escape is at
    // most six bytes (\xHHHH, or UTF-8), and every hex digit after a \x escape
    // becomes four.
    qsizetype extra = 0;
    for (bool afterEscape = escapeNextIfHexDigit; const Char ch : std::span(chars, size_t(size))) {
        if (afterEscape && isHexDigit(ch)) {
            extra += 3;
            continue;
        }
        const quint8 k = kindOf(ch);
        afterEscape = !(k & (plainChar | backslashed));
        extra += afterEscape ? 5 : (k & backslashed) ? 1 : 0;
    }
    const qsizetype start = out.size();
    out.resize(start + size + extra);
    char* to = out.data() + start;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t ch = chars[i];
        // A hex digit right after a \x escape would be read as part of it.
        if (escapeNextIfHexDigit && isHexDigit(ch)) {
            to = hexEscape(to, ch);
            continue;
        }
        escapeNextIfHexDigit = false;
        const quint8 k = kindOf(ch);
        if (k & plainChar) {
            *to++ = char(ch);
            continue;
        }
        if (k & backslashed) {
            *to++ = '\\';
            *to++ = char(ch);
            continue;
        }
        const char* named = nullptr;
        switch (ch) {
        case '\0':
            named = "\\0";
            escapeNextIfHexDigit = true;
            break;
        case '\a':
            named = "\\a";
            break;
        case '\b':
            named = "\\b";
            break;
        case '\f':
            named = "\\f";
            break;
        case '\n':
            named = "\\n";
            break;
        case '\r':
            named = "\\r";
            break;
        case '\t':
            named = "\\t";
            break;
        case '\v':
            named = "\\v";
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && binary)) {
                to = hexEscape(to, ch);
                escapeNextIfHexDigit = true;
            } else if (!binary) {
                const QByteArray utf8 = toUtf8(QChar(ch));
                to = std::copy(utf8.begin(), utf8.end(), to);
            } else {
                *to++ = char(ch);
            }
            continue;
        }
        *to++ = named[0];
        *to++ = named[1];
    }
    out.truncate(to - out.constData());
}

// Quoted when it holds a separator or starts or ends with a space (which
// stands for itself, as no escape ends in one).
template <typename Char> bool needsQuotes(const Char* chars, qsizetype size) {
    quint8 kinds = 0;
    for (qsizetype i = 0; i < size; ++i)
        kinds |= kindOf(chars[i]);
    return (kinds & separator) || (size > 0 && (chars[0] == ' ' || chars[size - 1] == ' '));
}

template <typename Char>
void appendEscaped(const Char* chars, qsizetype size, bool binary, QByteArray& out) {
    const bool quoted = needsQuotes(chars, size);
    if (quoted)
        out += '"';
    bool escapeNextIfHexDigit = false;
    appendEscapedRun(chars, size, binary, escapeNextIfHexDigit, out);
    if (quoted)
        out += '"';
}

void appendEscapedString(const QString& text, QByteArray& out) {
    // Marked binary values keep one byte per character; other text is UTF-8.
    const bool binary = text.startsWith(QLatin1String("@ByteArray(")) ||
                        text.startsWith(QLatin1String("@Variant(")) ||
                        text.startsWith(QLatin1String("@DateTime("));
    appendEscaped(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), binary, out);
}

void appendValue(const QVariant& value, QByteArray& out) {
    const int type = value.metaType().id();
    // A one-element list reads back as its element, as QSettings has it.
    if (type == QMetaType::QStringList ||
        (type == QMetaType::QVariantList && value.toList().size() != 1)) {
        const QVariantList items = value.toList();
        if (items.isEmpty()) {
            out += "@Invalid()";
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i != 0)
                out += ", ";
            appendEscapedString(variantText(items.at(i)), out);
        }
        return;
    }
    if (type == QMetaType::QByteArray) {
        // As its marked text would be, without making that text first: data can be long.
        const QByteArray marked = "@ByteArray(" + value.toByteArray() + ')';
        appendEscaped(reinterpret_cast<const uchar*>(marked.constData()), marked.size(), true, out);
        return;
    }
    appendEscapedString(variantText(value), out);
}

} // namespace

bool quotesByteArray(QByteArrayView bytes) {
    // Its marked text starts with '@' and ends with ')': only a separator quotes it.
    // Looked for one at a time (memchr): a value can be megabytes.
    return bytes.contains(',') || bytes.contains(';') || bytes.contains('=');
}

void appendEscapedBytes(QByteArrayView bytes, bool& afterHexEscape, QByteArray& out) {
    appendEscapedRun(reinterpret_cast<const uchar*>(bytes.data()), bytes.size(), true,
                     afterHexEscape, out);
}

std::optional<QByteArray> unescapeBytes(QByteArrayView text, qsizetype& at, qsizetype count) {
    QByteArray bytes(count, Qt::Uninitialized);
    char* out = bytes.data();
    char* const end = out + count;
    qsizetype i = at;
    while (out != end) {
        if (i == text.size())
            return std::nullopt;
        const char ch = text[i++];
        if (ch != '\\') {
            *out++ = ch;
            continue;
        }
        if (i == text.size())
            return std::nullopt;
        const char next = text[i++];
        if (next == '"' || next == '\\') {
            *out++ = next;
            continue;
        }
        unsigned value = 0;
        const char* digits = text.data() + i;
        const auto read =
            std::from_chars(digits, digits + std::min<qsizetype>(2, text.size() - i), value, 16);
        if (next != 'x' || read.ptr == digits)
            return std::nullopt;
        i += read.ptr - digits;
        *out++ = char(value);
    }
    at = i;
    return bytes;
}

QByteArray write(const QVariantMap& values, QHash<QString, QByteArray>* rawValues,
                 IniEscapedValues* spelling) {
    return writePieces(values, rawValues, spelling).join();
}

QByteArrayList writePieces(const QVariantMap& values, QHash<QString, QByteArray>* rawValues,
                           IniEscapedValues* spelling, const QSet<QString>* kept) {
    QMap<QString, QVariantMap> sections;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        if (slash < 0)
            sections[QString()].insert(it.key(), it.value());
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    QHash<QString, QByteArray> spelt;
    if (spelling) {
        const QVariantMap topLevel = sections.value(QString());
        for (auto it = topLevel.cbegin(); it != topLevel.cend(); ++it) {
            if (kept && kept->contains(it.key())) {
                if (const auto text = spelling->keep(it.key()))
                    spelt.insert(it.key(), *text);
            } else if (IniEscapedValues::keeps(it.value()))
                spelt.insert(it.key(), spelling->spell(it.key(), it.value().toByteArray()));
        }
        spelling->forgetUnspelt();
    }
    QByteArrayList pieces;
    QByteArray out;
    for (auto section = sections.begin(); section != sections.end(); ++section) {
        QByteArray name;
        appendEscapedKey(section.key(), name);
        if (!out.isEmpty())
            out += '\n';
        if (name.isEmpty())
            out += "[General]";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += '[' + name + ']';
        out += '\n';
        for (auto entry = section->begin(); entry != section->end(); ++entry) {
            appendEscapedKey(entry.key(), out);
            out += '=';
            const bool topLevel = section.key().isEmpty();
            if (const auto text = spelt.constFind(entry.key()); topLevel && text != spelt.cend()) {
                pieces << std::exchange(out, {}) << *text;
                if (rawValues)
                    rawValues->insert(entry.key(), *text);
            } else {
                const qsizetype valueStart = out.size();
                appendValue(entry.value(), out);
                if (rawValues && topLevel)
                    rawValues->insert(entry.key(), out.sliced(valueStart));
            }
            out += '\n';
        }
    }
    if (!out.isEmpty())
        pieces << out;
    return pieces;
}

std::optional<QByteArray> rawValue(const QByteArray& text, const QString& key) {
    QByteArray escapedKey;
    appendEscapedKey(key, escapedKey);
    std::optional<QByteArray> found; // the last one counts, as when QSettings reads it
    bool topLevel = true;            // keys before any section belong to [General]
    qsizetype pos = 0;
    while (pos < text.size()) {
        // One logical line: it goes on across line ends inside quotes or after
        // a backslash, and ends at a ';' (a comment) outside quotes.
        const qsizetype start = pos;
        qsizetype end = pos;
        bool inQuotes = false;
        while (end < text.size()) {
            const char ch = text.at(end);
            if ((ch == '\n' || ch == '\r' || ch == ';') && !inQuotes)
                break;
            if (ch == '"')
                inQuotes = !inQuotes;
            else if (ch == '\\' && end + 1 < text.size())
                ++end;
            ++end;
        }
        pos = end;
        while (pos < text.size() && text.at(pos) != '\n' && text.at(pos) != '\r')
            ++pos; // the rest of a commented line
        while (pos < text.size() && (text.at(pos) == '\n' || text.at(pos) == '\r'))
            ++pos;

        const QByteArray line = text.mid(start, end - start).trimmed();
        if (line.startsWith('[')) {
            const QByteArray name = line.mid(1, line.indexOf(']') - 1);
            topLevel = name.compare("general", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (topLevel && equals > 0 && line.left(equals).trimmed() == escapedKey)
            found = line.mid(equals + 1).trimmed();
    }
    return found;
}

namespace {

bool isPlainKeyChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '_' || ch == '-' || ch == '.';
}

bool isPlainKey(QByteArrayView key) {
    return !key.isEmpty() && std::all_of(key.begin(), key.end(), isPlainKeyChar);
}

// The bytes a value may spell as themselves: printable ASCII but for the
// quote and the escape, and outside quotes none of " ,;=", which would have
// made write() quote the value.
constexpr std::array<bool, 256> plainBytes(bool quoted) {
    std::array<bool, 256> plain{};
    for (int ch = ' '; ch <= '~'; ++ch)
        plain[size_t(ch)] = ch != '"' && ch != '\\' &&
                            (quoted || (ch != ' ' && ch != ',' && ch != ';' && ch != '='));
    return plain;
}
constexpr std::array<bool, 256> plainQuoted = plainBytes(true);
constexpr std::array<bool, 256> plainUnquoted = plainBytes(false);

constexpr QByteArrayView byteArrayMarker = "@ByteArray(";

// Printable ASCII and the escapes write() gives. With `marks`, a long byte
// array whose marker and closing parenthesis are spelt as themselves gets its
// marks, found as its escapes are read.
std::optional<QVariant> plainValue(QByteArrayView raw, std::vector<IniEscapedValues::Mark>* marks) {
    const bool quoted = raw.startsWith('"');
    if (quoted) {
        if (raw.size() < 2 || !raw.endsWith('"'))
            return std::nullopt;
        raw = raw.sliced(1, raw.size() - 2);
    }
    // In the text and in what it reads as, the body starts after the marker
    // and ends before the parenthesis.
    constexpr qsizetype bodyStart = byteArrayMarker.size();
    const qsizetype bodyEnd = raw.size() - 1;
    const bool marked = marks && raw.size() >= IniEscapedValues::markSpacing &&
                        raw.startsWith(byteArrayMarker) && raw.endsWith(')');
    qsizetype nextMark = marked ? bodyStart : raw.size(); // where in what it reads as
    bool afterHexEscape = false;
    const std::array<bool, 256>& isPlain = quoted ? plainQuoted : plainUnquoted;
    QByteArray text(raw.size(), Qt::Uninitialized); // never longer than its spelling
    char* out = text.data();
    bool escaped = false; // text holds a byte written as \xHH
    qsizetype i = 0;
    while (i < raw.size()) {
        const qsizetype runStart = i;
        while (i < raw.size() && isPlain[uchar(raw[i])])
            ++i;
        const qsizetype written = out - text.constData();
        // A mark within the run: after the escape before it only at its start.
        for (const qsizetype runEnd = written + std::min(i, bodyEnd) - runStart; nextMark < runEnd;
             nextMark += IniEscapedValues::markSpacing) {
            const qsizetype textAt = runStart + nextMark - written;
            marks->push_back(
                {nextMark - bodyStart, textAt - bodyStart, textAt == runStart && afterHexEscape});
        }
        // The parenthesis that closes a byte array is no byte of it.
        if (i != runStart && !(runStart == bodyEnd && i == raw.size()))
            afterHexEscape = false;
        std::memcpy(out, raw.data() + runStart, size_t(i - runStart));
        out += i - runStart;
        if (i == raw.size())
            break;
        if (raw[i] != '\\' || i + 1 == raw.size())
            return std::nullopt;
        if (nextMark == out - text.constData() && i < bodyEnd) {
            marks->push_back({nextMark - bodyStart, i - bodyStart, afterHexEscape});
            nextMark += IniEscapedValues::markSpacing;
        }
        ++i;
        const char next = raw[i++];
        if (next == '"' || next == '\\') {
            *out++ = next;
            afterHexEscape = false;
            continue;
        }
        if (next != 'x')
            return std::nullopt;
        // One or two hex digits, as write() gives a byte; a third would be
        // read as part of the same escape.
        unsigned value = 0;
        const char* digits = raw.data() + i;
        const auto read =
            std::from_chars(digits, digits + std::min<qsizetype>(3, raw.size() - i), value, 16);
        const qsizetype length = read.ptr - digits;
        if (length == 0 || length == 3)
            return std::nullopt;
        i += length;
        *out++ = char(value);
        escaped = true;
        afterHexEscape = true;
    }
    text.truncate(out - text.constData());
    if (text.startsWith(byteArrayMarker) && text.endsWith(')')) {
        const qsizetype size = text.size() - bodyStart - 1;
        if (marked)
            marks->push_back({size, bodyEnd - bodyStart, afterHexEscape});
        // Cut down where it lies: a document can be megabytes.
        text.truncate(bodyStart + size);
        text.remove(0, bodyStart);
        return text;
    }
    if (text.startsWith('@') || escaped)
        return std::nullopt;
    return QString::fromLatin1(text);
}

} // namespace

std::optional<QVariantMap> readPlain(const QByteArray& text, QHash<QString, Spelling>* rawValues) {
    QVariantMap values;
    QString group; // "name/" inside [name]; empty in [General]
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = QByteArrayView(text).sliced(pos, end - pos);
        pos = end + 1;
        if (line.isEmpty())
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return std::nullopt;
            const QByteArrayView name = line.sliced(1, line.size() - 2);
            if (name == "General")
                group.clear();
            else if (isPlainKey(name) && name.compare("general", Qt::CaseInsensitive) != 0)
                group = QString::fromLatin1(name) + u'/';
            else
                return std::nullopt;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || !isPlainKey(line.first(equals)))
            return std::nullopt;
        const QByteArrayView raw = line.sliced(equals + 1);
        const bool topLevel = group.isEmpty();
        std::vector<IniEscapedValues::Mark> marks;
        std::optional<QVariant> value = plainValue(raw, rawValues && topLevel ? &marks : nullptr);
        const QString key = group + QString::fromLatin1(line.first(equals));
        if (!value || values.contains(key))
            return std::nullopt;
        values.insert(key, std::move(*value));
        if (rawValues && topLevel)
            rawValues->insert(key, {raw, std::move(marks)});
    }
    return values;
}

} // namespace IniFormat
