#include "NextTurn.h"

#include "LogChannel.h"

#include <QTimer>

namespace {

// Nobody awaits the task, so whatever it throws ends here, in the log.
QCoro::Task<> runLoggingFailure(std::function<QCoro::Task<>()> starter) {
    try {
        QCoro::Task<> task = starter();
        co_await task;
    } catch (const std::exception& error) {
        qCWarning(trovendaleLog).noquote() << "A task ended with an error:" << error.what();
    } catch (...) {
        qCWarning(trovendaleLog) << "A task ended with an unknown error";
    }
}

} // namespace

void startOnNextTurn(QObject* context, std::function<QCoro::Task<>()> starter) {
    QTimer::singleShot(0, context, [starter = std::move(starter)] {
        // The task runs on detached; its frame frees itself when it ends.
        runLoggingFailure(starter);
    });
}
