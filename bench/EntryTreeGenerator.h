#pragma once

#include <QString>
#include <QStringList>

// Writes application folders full of realistic desktop entries: translated
// names, generic names and comments, 5 to 30 MIME types, keywords, one to
// three action groups, 1 to 3 KB each, every Exec program present on the
// search path the tree provides.
class EntryTreeGenerator {
public:
    explicit EntryTreeGenerator(QString root) : m_root(std::move(root)) {}

    // <root>/data (an empty user folder), <root>/system/applications with
    // `count` entries, <root>/bin with the programs. Returns the entry sizes' total.
    qint64 generate(int count);
    // Writes `count` more entries, numbered from `first`, as a package install would.
    qint64 add(int first, int count);

    QString dataHome() const { return m_root + QStringLiteral("/data"); }
    QString dataDirs() const { return m_root + QStringLiteral("/system"); }
    QString entriesFolder() const { return m_root + QStringLiteral("/system/applications"); }
    QString searchPath() const { return m_root + QStringLiteral("/bin:/usr/bin:/bin"); }

private:
    qint64 write(int first, int count, quint32 seed) const;

    QString m_root;
};
