/*
 * Starts the running program again with other arguments and reads its output as it arrives, so
 * that the arrival of a line can itself be timed.
 */
#include "ChildRun.h"

#include "Measures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

ChildRun ChildRun::of(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    ChildRun run;
    QByteArray pending;
    for (;;) {
        child.waitForReadyRead(100);
        pending += child.readAll();
        int newline;
        // A read may end in the middle of a line; the rest stays in pending until its newline
        // comes.
        while ((newline = int(pending.indexOf('\n'))) >= 0) {
            const QList<QByteArray> words = pending.left(newline).split(' ');
            pending.remove(0, newline + 1);
            if (words.size() != 2)
                continue;
            if (words[0] == "painted")
                run.firstPaintMs = Measures::milliseconds(timer);
            else
                run.values.insert(QString::fromUtf8(words[0]), words[1].toDouble());
        }
        // A child that has ended may still have unread output, so both conditions must hold.
        if (child.state() == QProcess::NotRunning && child.bytesAvailable() == 0)
            break;
    }
    child.waitForFinished();
    return run;
}
