#pragma once

#include "IniEscapedValues.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <optional>
#include <vector>

// The text of a settings file in the INI form QSettings reads and writes, so
// that the files users already have stay readable both ways.
namespace IniFormat {

// The whole file for these values, keyed as QSettings::allKeys() gives them
// ("key" in [General], "group/key" in [group]), written as QSettings writes it.
// `rawValues`, when given, receives each top-level value as rawValue() would
// find it in the text. `spelling`, when given, spells the long top-level byte
// arrays from what it kept of the last write, and keeps them for the next.
QByteArray write(const QVariantMap& values, QHash<QString, QByteArray>* rawValues = nullptr,
                 IniEscapedValues* spelling = nullptr);
// The same text in pieces that follow each other: each value `spelling`
// spells is a piece of its own, the very array it keeps, so that the long
// values' text is held once. The top-level `kept` values are spelt as
// `spelling` last spelt them, whatever `values` holds for them.
QByteArrayList writePieces(const QVariantMap& values, QHash<QString, QByteArray>* rawValues,
                           IniEscapedValues* spelling, const QSet<QString>* kept = nullptr);

// A byte array's value in pieces, as write() spells it: whether it is quoted,
// and its bytes escaped, `afterHexEscape` saying whether the bytes before
// ended in a \x escape (and then whether these do).
bool quotesByteArray(QByteArrayView bytes);
void appendEscapedBytes(QByteArrayView bytes, bool& afterHexEscape, QByteArray& out);

// `count` bytes of a byte array's spelling as the plain reading takes it
// (printable ASCII, \" \\ and \xH or \xHH), read from `at`, where the text
// of a byte begins, which then moves past them; none where the text is not
// such a spelling.
std::optional<QByteArray> unescapeBytes(QByteArrayView text, qsizetype& at, qsizetype count);

// The value of a top-level key exactly as the file spells it (quotes and
// escapes included), or none when the file has no such key.
std::optional<QByteArray> rawValue(const QByteArray& text, const QString& key);

// The values of a file in the plain form write() gives them (keys of letters,
// digits, '_', '-' and '.' in [General] and in plain sections; values that are
// plain words, quoted text with \" \\ and \xHH escapes, or byte arrays),
// keyed and typed as QSettings reads them; none for a file in any other
// form, which QSettings then reads. QSettings takes some 70 instructions a
// byte for these files, and the catalogue's cache is large. `rawValues`, when
// given, receives where in `text` each top-level value is spelt, and for a
// long byte array its marks (see IniEscapedValues::adopt), found on the way.
struct Spelling {
    QByteArrayView text;
    std::vector<IniEscapedValues::Mark> marks;
};
std::optional<QVariantMap> readPlain(const QByteArray& text,
                                     QHash<QString, Spelling>* rawValues = nullptr);

} // namespace IniFormat
