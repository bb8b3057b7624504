#pragma once

#include "IniEscapedValues.h"
#include "IniFormat.h"
#include "platform/SettingsStore.h"
#include "platform/files/FileLock.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <optional>

// One settings file: its values as last read or written, its replacement by
// complete content that has reached the disk, and the lock file beside it
// (NAME.lock for NAME.conf) that serialises the changes of all processes.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }
    bool contains(const QString& key) const { return m_values.contains(key); }
    // A long byte array read from the file is handed to the first call, and
    // read back from the file's text by later ones: only loads ask for it.
    QVariant value(const QString& key) const;
    // "cannot read PATH: why" when the file exists but could not be read;
    // empty when it was read or does not exist.
    const QString& readError() const { return m_readError; }
    // A top-level value exactly as the file spells it; a long one is the
    // very text this keeps of the file, as long as that is the file's.
    std::optional<QByteArray> rawValue(const QString& key) const;

    // Reads the file again when its content changed since it was last read or written.
    void reload();
    // Whether the file is another one, or of another size or modification
    // time, than when it was last read or written here.
    bool changedOnDisk() const;
    // Replaces the file with these values: on true the new file is complete
    // and synced; on false the old file is untouched and `error` says why.
    // A file QSettings found malformed is first copied aside.
    bool write(const QString& key, const std::optional<QVariant>& value, QString& error);
    // Writes the byte array under `key` as its first `keepFront` bytes, then
    // `middle`, then its last `keepBack` bytes, when its text is still
    // `base` (the very array rawValue() gave) and it is kept with marks.
    SettingsStore::Edit edit(const QString& key, const QByteArray& base, qsizetype keepFront,
                             QByteArrayView middle, qsizetype keepBack, QString& error);

    // Takes the lock (or one more hold of it, when this process holds it),
    // waiting up to `wait` for another process to release it; a lock file
    // whose holder has died is taken over. The first hold reads the file
    // again. On false `error` says why and `busy` whether another process
    // holds it (a folder or a link in the lock's place is not worth waiting for).
    bool lock(std::chrono::milliseconds wait, QString& error, bool& busy);
    void unlock();

    // Keeps `bytes` beside `path` as BASE-unreadable-<UTC time>.EXT, never overwriting a copy.
    static std::optional<QString> keepBeside(const QString& path, const QString& base,
                                             const QString& extension, const QByteArray& bytes);

    // Which file a path names and how it was last written: a replacement
    // by a rename is another inode, a write in place another size or time.
    struct Stamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

private:
    void parse(const QByteArray& text);
    bool write(const QVariantMap& values, const QSet<QString>& spelt, QString& error);
    void takePlain(QByteArray text, QVariantMap values, QHash<QString, IniFormat::Spelling> spelt);

    QString m_path;
    QVariantMap m_values; // of the m_spelledOnly keys an invalid stand-in
    // The long byte arrays held only as m_spelt spells them, and those of
    // them read from the file that no one asked for yet.
    QSet<QString> m_spelledOnly;
    mutable QHash<QString, QByteArray> m_handOver;
    // The content last read or written, in pieces that follow each other:
    // each long top-level value's spelling is one of its own, shared with
    // rawValue() and the escaping, so that the file's text is held once.
    QByteArrayList m_text;
    mutable QHash<QString, std::optional<QByteArray>> m_rawValues; // found in m_text so far
    bool m_plain = false;     // read plainly or written here: m_rawValues holds every one
    IniEscapedValues m_spelt; // the long values as the file spells them
    bool m_malformed = false; // QSettings could not make sense of all of m_text
    QString m_readError;
    Stamp m_stamp; // of the file last read or written
    FileLock m_lock;
};
