/*
 * Supplies the parts of the line reader that next() falls back on: the table it tests key bytes
 * against, the reading of a group line, the walk over a locale with non-ASCII letters and the
 * check of an Encoding value. group() also moves the read position and sets the start-group state,
 * without which next() refuses every pair.
 */
#include "DesktopEntryLines.h"

#include <QChar>
#include <QList>
#include <QString>

namespace {

// Where char is signed, UTF-8 bytes from 0x80 up are negative; without c >= 0 they would count as
// control characters.
bool isAsciiControl(char c) {
    return (c >= 0 && c < 0x20) || c == 0x7f;
}

constexpr bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

const std::array<quint8, 256> DesktopEntryLines::keyBytes = [] {
    std::array<quint8, 256> bytes{};
    // A key's name ends at the first of '=', '[' and ']'; its line, at '\n'.
    for (char c : {'=', '[', ']', '\n'})
        bytes[quint8(c)] = endsName;
    for (int c = 0; c < 256; ++c) {
        if (isAsciiAlnum(char(c)) || c == '-' || c == '_' || c == '.' || c == '@')
            bytes[size_t(c)] |= inLocale;
    }
    return bytes;
}();

// "[name]" with only blanks after the bracket, the name neither empty nor
// holding a bracket or a control character.
DesktopEntryLines::Line DesktopEntryLines::group(qsizetype at) {
    const qsizetype end = endOfLine(at);
    const qsizetype lineEnd = contentEnd(end);
    qsizetype close = at + 1;
    while (close < lineEnd && m_text[close] != ']' && m_text[close] != '[' &&
           !isAsciiControl(m_text[close]))
        ++close;
    // The lineEnd test comes before the read of m_text[close], since lineEnd can be the end of the
    // text.
    if (close == at + 1 || close == lineEnd || m_text[close] != ']')
        return refuse();
    for (qsizetype i = close + 1; i < lineEnd; ++i) {
        if (m_text[i] != ' ' && m_text[i] != '\t')
            return refuse();
    }
    // For "[Desktop Entry]\r\n" at 0, close is 14, so the name is the 13 bytes from 1.
    const QByteArrayView name = m_text.sliced(at + 1, close - at - 1);
    // An accepted name is never empty, so its view is not null and only the first group is stored
    // here.
    if (m_startGroup.isNull())
        m_startGroup = name;
    m_inStartGroup = name == m_startGroup;
    m_at = end + 1;
    return {Line::group, name, 0, {}};
}

// Letters and digits of any script, '-', '_', '.', '@'.
qsizetype DesktopEntryLines::nonAsciiLocaleEnd(qsizetype from) const {
    const QByteArrayView text = m_text;
    qsizetype i = from;
    while (i < text.size()) {
        const char c = text[i];
        if (keyBytes[quint8(c)] & inLocale) {
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x80)
            break;
        qsizetype end = i;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
            ++end;
        // The run is decoded whole, so no character is split. Malformed bytes become U+FFFD, which
        // is no letter, and the walk stops at the run's start, where next() finds no ']' and
        // refuses.
        const QList<uint> codePoints = QString::fromUtf8(text.sliced(i, end - i)).toUcs4();
        for (uint codePoint : codePoints) {
            if (!QChar::isLetterOrNumber(char32_t(codePoint)))
                return i;
        }
        i = end;
    }
    return i;
}

bool DesktopEntryLines::isUtf8Name(QByteArrayView encoding) {
    return encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
}
