#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Programs and desktop entries of a test's own, in its temporary folder.
namespace FixtureApplications {

// An ID unique to this run: the same test may run twice at once on one machine.
inline QString uniqueId(const QString& prefix, const char* name) {
    return QStringLiteral("%1%2.%3")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QLatin1String(name));
}

// A copy of a fixture program under bin/, under the name the test looks for.
inline QByteArray copyProgram(const QTemporaryDir& root, const QString& original,
                              const QString& name) {
    const QString copy = root.filePath(QStringLiteral("bin/") + name);
    QDir().mkpath(root.filePath(QStringLiteral("bin")));
    if (!QFile::copy(original, copy))
        qWarning() << "cannot copy" << original;
    return QFile::encodeName(copy);
}

// Where the entry of `id` lives: data/applications/ID.desktop.
inline QString entryPath(const QTemporaryDir& root, const QString& id) {
    return root.filePath(QStringLiteral("data/applications/") + id + QStringLiteral(".desktop"));
}

// The entry of `id`, an application entry with these further lines.
inline bool writeEntry(const QTemporaryDir& root, const QString& id, const QByteArray& lines) {
    QFile file(entryPath(root, id));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\n" + lines;
    return file.write(text) == text.size();
}

} // namespace FixtureApplications
