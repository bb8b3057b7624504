/*
 * Builds startup IDs and reads the time stamp and application back out of them. The parsers depend
 * on the exact order of parts that make() writes, so a change to its format must be matched in
 * both.
 */
#include "platform/linux/startup/StartupIds.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>

namespace StartupIds {

QString make(const QString& desktopId, quint32 timestamp) {
    // Keeps two launches of one application with the same time stamp apart.
    static QAtomicInteger<quint32> sequence = 0;
    QString application = desktopId;
    // Blanks would need quoting everywhere the ID travels.
    application.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("vantorelle-%1-%2-%3-%4_TIME%5")
        .arg(QCoreApplication::applicationPid())
        .arg(QSysInfo::machineHostName(), application)
        .arg(sequence.fetchAndAddRelaxed(1))
        .arg(timestamp);
}

quint32 timestampOf(const QString& startupId) {
    // The last `_TIME` counts, since the application's name may contain one too.
    const qsizetype at = startupId.lastIndexOf(QLatin1String("_TIME"));
    if (at < 0)
        return 0;
    bool ok = false;
    const quint32 value = startupId.mid(at + 5).toUInt(&ok);
    return ok ? value : 0;
}

QString applicationOf(const QString& startupId) {
    static const QRegularExpression form(QStringLiteral("^vantorelle-\\d+-(.+)-\\d+_TIME\\d+$"));
    const QRegularExpressionMatch match = form.match(startupId);
    if (!match.hasMatch())
        return {};
    // The host name may hold dashes itself: it is told by being this one's.
    const QString hostAndApplication = match.captured(1);
    const QString host = QSysInfo::machineHostName() + QLatin1Char('-');
    if (!hostAndApplication.startsWith(host) || hostAndApplication.size() == host.size())
        return {};
    // Blanks stay underscores here: an ID made for "my app" gives "my_app", so compare
    // accordingly.
    return hostAndApplication.mid(host.size());
}

} // namespace StartupIds
