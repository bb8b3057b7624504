/*
 * Rewrites text one UTF-16 unit at a time, asking actsOnTerminal which units must become visible
 * escapes. escaped also doubles backslashes, while escapedJson leaves them alone, since in JSON
 * they already begin an escape.
 */
#include "TerminalText.h"

namespace TerminalText {

namespace {

bool actsOnTerminal(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString hexEscape(const char* prefix, char16_t c, int digits) {
    return QLatin1String(prefix) + QString::number(c, 16).rightJustified(digits, u'0');
}

} // namespace

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // Doubled so that a backslash and an n in a name differ from an escaped line feed.
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (!actsOnTerminal(c))
            out += qc;
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == 0x1b)
            out += QLatin1String("\\e");
        else if (c <= 0x7f)
            out += hexEscape("\\x", c, 2);
        else
            out += hexEscape("\\u", c, 4);
    }
    return out;
}

QString escapedJson(const QString& json) {
    QString out;
    out.reserve(json.size());
    for (const QChar qc : json) {
        const char16_t c = qc.unicode();
        if (actsOnTerminal(c) && c != u'\t' && c != u'\n' && c != u'\r')
            out += hexEscape("\\u", c, 4);
        else
            out += qc;
    }
    return out;
}

} // namespace TerminalText
