/*
 * Lists the numeric folders of a process tree as sorted IDs, after reading each one's stat file to
 * leave out zombies.
 */
#include "ProcessList.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace ProcessList {

namespace {
bool isZombie(const QString& folder) {
    QFile stat(folder + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (comm) S ...": the state follows the last ')'.
    const QByteArray text = stat.readAll();
    // The command name may itself contain ')': in "7 (a) b) Z 1" the last one is the true end, and
    // the state stands two places after it.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() && text[close + 2] == 'Z';
}
} // namespace

QList<qint64> processIds(const QString& procRoot) {
    QList<qint64> ids;
    const QDir root(procRoot);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok && pid > 0 && !isZombie(root.filePath(name)))
            ids.append(pid);
    }
    // The folders come sorted by name, which puts "10" before "9".
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace ProcessList
