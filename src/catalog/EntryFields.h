#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <optional>

class DesktopEntryFile;

// The keys of an entry's [Desktop Entry] group that decide whether it opens
// as an application and what it is called, as written (leading blanks
// removed; a key given twice keeps its last value). The views point into the
// entry's text.
struct EntryFields {
    bool startsWithDesktopGroup = false; // the entry's first group is [Desktop Entry]
    std::optional<QByteArrayView> type;
    std::optional<QByteArrayView> tryExec;
    std::optional<QByteArrayView> exec;
    std::optional<QByteArrayView> hidden;
    std::optional<QByteArrayView> noDisplay;
    std::optional<QByteArrayView> onlyShowIn;
    std::optional<QByteArrayView> notShowIn;
    std::optional<QByteArrayView> name;
    // "Name[<language>]" for each of the languages asked for, in their order.
    QVarLengthArray<std::optional<QByteArrayView>, 8> translatedNames;

    // One pass over the text, which is checked whole as DesktopEntryFile::parse
    // checks it: none where that refuses it. Keys the catalogue never reads are
    // checked and passed over, not kept.
    static std::optional<EntryFields> read(QByteArrayView text,
                                           const QList<QByteArray>& languages = {});
    // The same keys of an entry already parsed.
    static EntryFields of(const DesktopEntryFile& entry, const QList<QByteArray>& languages = {});

    // As DesktopEntryFile::localeString(desktopGroup, "Name", languages): the
    // first translation whose value is UTF-8, else Name.
    std::optional<QString> localizedName() const;

    friend bool operator==(const EntryFields&, const EntryFields&) = default;
};
