#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A desktop entry file read the way GLib reads key files: lines of groups
// ("[Desktop Entry]"), "key=value" pairs and comments. A file GLib would refuse
// to load (a pair before any group, a malformed line, a bad group or key name,
// an encoding other than UTF-8) does not parse. A group named twice is one
// group; a key given twice keeps its last value.
class DesktopEntryFile {
public:
    static std::optional<DesktopEntryFile> parse(QByteArray bytes);

    // The group names in order of first appearance; the first is the start group.
    QList<QByteArray> groups() const;
    QByteArrayView startGroup() const;

    // The value as written, leading blanks removed; none when the key is absent.
    std::optional<QByteArrayView> rawValue(QByteArrayView group, QByteArrayView key) const;
    // The value with its escapes (\s \n \t \r \\) undone; none when absent or not
    // UTF-8. As in GLib, an unknown escape stays as written and a final lone
    // backslash is dropped.
    std::optional<QString> string(QByteArrayView group, QByteArrayView key) const;
    // "key[<language>]" for the first of `languages` that has a usable value, else "key".
    std::optional<QString> localeString(QByteArrayView group, QByteArrayView key,
                                        const QList<QByteArray>& languages) const;
    // string() as UTF-8 bytes, for comparing and looking up without conversions.
    std::optional<QByteArray> utf8String(QByteArrayView group, QByteArrayView key) const;
    // A ';'-separated list ("\;" keeps a ';' in an item); none when absent, not
    // UTF-8, or holding an unknown escape.
    std::optional<QStringList> stringList(QByteArrayView group, QByteArrayView key) const;
    // "true"/"1" or "false"/"0"; none when absent or anything else.
    std::optional<bool> boolean(QByteArrayView group, QByteArrayView key) const;

    // The pure value rules, over one raw value.
    static std::optional<QString> unescapeString(QByteArrayView raw);
    static std::optional<QByteArray> unescapeUtf8(QByteArrayView raw);
    // The same as a view: of `raw` itself where it has no escape, as most
    // values have none, else of `storage`.
    static std::optional<QByteArrayView> unescapeUtf8(QByteArrayView raw, QByteArray& storage);
    static std::optional<QStringList> unescapeList(QByteArrayView raw);
    static std::optional<bool> parseBoolean(QByteArrayView raw);

private:
    struct Pair {
        QByteArrayView key;
        qsizetype nameSize; // of the key's name, before any "[locale]"
        QByteArrayView value;
    };
    void enterGroup(QByteArrayView name);
    int groupIndex(QByteArrayView group) const;

    QByteArray m_bytes; // the views below point into these bytes
    std::vector<QByteArrayView> m_groups;
    // Made once there are many groups, which keeps reading linear in their number.
    QHash<QByteArrayView, int> m_groupIndexes;
    std::vector<Pair> m_pairs;
    // Beside each pair, its group and a tag of its key's name (its size and
    // three of its bytes): a lookup runs through these numbers and compares
    // keys only where they agree.
    std::vector<quint64> m_pairKeys;
    int m_currentGroup = -1;
};
