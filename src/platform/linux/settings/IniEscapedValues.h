#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// The long byte-array values of a settings file as the file spells them,
// kept from one write to the next, so that a value changed in a few places
// (one set among thousands) is escaped again only around them. The escaping
// is one pass from the left with one bit of state, whether the byte before
// ended a \x escape; marks every few kilobytes say where each stretch of the
// bytes begins in the text and with which state, so that what lies before
// and after a change is copied from the last text.
class IniEscapedValues {
public:
    // Where a stretch of the bytes begins: every few kilobytes, at `at` in the
    // bytes, at `textAt` in the escaped bytes (after the quote and marker),
    // and whether the byte before ended a \x escape.
    struct Mark {
        qsizetype at;
        qsizetype textAt;
        bool afterHexEscape;
    };
    static constexpr qsizetype markSpacing = 4096;

    // Whether a value is long enough a byte array to be kept.
    static bool keeps(const QVariant& value);

    // The value as the file spells it (marker, escapes and quotes), the same
    // as a fresh escaping of it gives.
    QByteArray spell(const QString& key, const QByteArray& bytes);
    // The value's next spelling when its bytes change only between its first
    // `keepFront` and its last `keepBack` bytes, which are now `middle`: the
    // spelling is edited where it changes, the bytes around read back from
    // it, and the rest copied. None for a value not kept with marks, or an
    // edit that does not fit it.
    std::optional<QByteArray> edit(const QString& key, qsizetype keepFront, QByteArrayView middle,
                                   qsizetype keepBack);
    // The value's last spelling, kept for the next write; none when there is none.
    std::optional<QByteArray> keep(const QString& key);
    // The bytes a kept spelling stands for, read back from it.
    std::optional<QByteArray> bytes(const QString& key) const;

    // Takes a value read from the file, `text` its spelling there (quotes and
    // marker included) and `marks` its marks (from 0, every markSpacing bytes,
    // the last at the end), as the one last spelt, so that the first write
    // after a read escapes only around a change too. Without marks (a
    // spelling the plain reading cannot follow) it is escaped afresh.
    void adopt(const QString& key, const QByteArray& bytes, const QByteArray& text,
               std::vector<Mark> marks);
    // The same without the bytes, which are then read back from the text
    // where an edit needs them; spell() escapes such a value afresh.
    void adopt(const QString& key, const QByteArray& text, std::vector<Mark> marks);
    // Lets go of the values not spelt since the last call.
    void forgetUnspelt();

private:
    struct Spelt {
        QByteArray bytes; // kept by spell(); empty where read back from the text
        bool hasBytes = true;
        QByteArray text;
        qsizetype bodyStart = 0;
        std::vector<Mark> marks; // from 0, increasing, the last at the end
        bool spelt = true;
    };
    // Ends the text with the last mark, at `size`, and keeps it.
    QByteArray closed(const QString& key, Spelt next, qsizetype size, bool afterHexEscape,
                      bool quoted);
    QHash<QString, Spelt> m_values;
};
