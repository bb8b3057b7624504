#include "NextTurn.h"

#include <QTimer>

void startOnNextTurn(QObject* context, std::function<QCoro::Task<>()> starter) {
    QTimer::singleShot(0, context, [starter = std::move(starter)] {
        // The task runs on detached; its frame frees itself when it ends.
        starter();
    });
}
