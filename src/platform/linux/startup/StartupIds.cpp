#include "platform/linux/startup/StartupIds.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSysInfo>

namespace StartupIds {

QString make(const QString& desktopId, quint32 timestamp) {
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
    const qsizetype at = startupId.lastIndexOf(QLatin1String("_TIME"));
    if (at < 0)
        return 0;
    bool ok = false;
    const quint32 value = startupId.mid(at + 5).toUInt(&ok);
    return ok ? value : 0;
}

} // namespace StartupIds
