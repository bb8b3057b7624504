/*
 * Makes the menu folder match the list of sets. reconcile() first writes the entries that are
 * missing or differ, then removes files which carry the program's prefix and suffix but belong to
 * no set in the list. A failed write or removal does not stop the rest; the messages are joined
 * into one string, and an empty string means success.
 */
#include "platform/linux/entries/DesktopMenuEntries.h"

#include "platform/SetEntryNames.h"
#include "platform/files/DurableFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

namespace {

// A string value as the Desktop Entry Specification escapes it: one line,
// a leading space kept.
QString escapedValue(const QString& text) {
    // Each character is escaped on its own. A name made of a space, a, a backslash and b comes out
    // as \sa\\b.
    QString value;
    value.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\'))
            value += QLatin1String("\\\\");
        else if (ch == QLatin1Char('\n'))
            value += QLatin1String("\\n");
        else if (ch == QLatin1Char('\t'))
            value += QLatin1String("\\t");
        else if (ch == QLatin1Char('\r'))
            value += QLatin1String("\\r");
        else if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            value += QLatin1Char(' '); // no escape exists for other control characters
        else
            value += ch;
    }
    // Done after the loop, so that the backslash of \s is not doubled and a leading control
    // character, by now a space, is covered too.
    if (value.startsWith(QLatin1Char(' ')))
        value.replace(0, 1, QLatin1String("\\s"));
    return value;
}

// A file that cannot be read gives no bytes, which equal no entry's text, so reconcile() then
// writes it. The limit of 65536 bytes keeps a huge file from being read whole.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

} // namespace

DesktopMenuEntries::DesktopMenuEntries(const QProcessEnvironment& environment) {
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // An unset, empty or relative XDG_DATA_HOME is ignored. With HOME=/home/u the folder becomes
    // /home/u/.local/share/applications.
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = environment.value(QStringLiteral("HOME"), QDir::homePath()) +
                   QStringLiteral("/.local/share");
    m_folder = dataHome + QStringLiteral("/applications");
}

QString DesktopMenuEntries::pathOf(const QUuid& id) const {
    return m_folder + QLatin1Char('/') + SetEntryNames::desktopId(id) + QStringLiteral(".desktop");
}

QByteArray DesktopMenuEntries::entryText(const Set& set) {
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls, a set named "%2" would have its name replaced by the command.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Comment=Launch the app set with Vantorelle\n"
                                        "Icon=com.trovendale.Vantorelle\n"
                                        "TryExec=vantorelle\n"
                                        "Exec=%2\n"
                                        "Categories=Utility;\n"
                                        "StartupNotify=false\n")
                             .arg(escapedValue(set.name), SetEntryNames::launchCommand(set.id));
    return text.toUtf8();
}

QString DesktopMenuEntries::reconcile(const QList<Set>& sets) {
    QStringList problems;
    QSet<QString> wanted;
    // With no sets there is nothing to write, so the folder is not created just to be empty. When
    // it cannot be created, the removal below is skipped as well.
    if (!sets.isEmpty() && !QDir().mkpath(m_folder))
        return QStringLiteral("cannot create %1").arg(m_folder);
    for (const Set& set : sets) {
        const QString path = pathOf(set.id);
        // Noted before the write is tried: if that fails, the old entry is kept rather than
        // removed as a leftover.
        wanted.insert(QFileInfo(path).fileName());
        const QByteArray text = entryText(set);
        // An entry that is already right is not touched, so an unchanged list causes no writes.
        if (contentOf(path) == text)
            continue;
        QString error;
        if (!DurableFile::replace(path, text, error))
            problems.append(error);
    }
    // Matched here rather than by a name filter, which QDir compiles into a
    // regular expression: the window's start loaded and compiled one for it.
    const QLatin1String prefix(SetEntryNames::idPrefix.data(), SetEntryNames::idPrefix.size());
    const QLatin1String suffix(".desktop");
    // The System filter also lists links whose target is gone. A folder that does not exist simply
    // yields no files.
    QDirIterator present(m_folder, QDir::Files | QDir::Hidden | QDir::System);
    while (present.hasNext()) {
        const QString path = present.next();
        const QString name = present.fileName();
        // The length test keeps prefix and suffix from sharing characters. They match in any
        // letter case but the wanted names only exactly, so a copy spelled in another case is
        // removed.
        if (name.size() < prefix.size() + suffix.size() ||
            !name.startsWith(prefix, Qt::CaseInsensitive) ||
            !name.endsWith(suffix, Qt::CaseInsensitive) || wanted.contains(name))
            continue;
        if (!QFile::remove(path))
            problems.append(QStringLiteral("cannot remove %1").arg(path));
    }
    return problems.join(QStringLiteral("; "));
}
