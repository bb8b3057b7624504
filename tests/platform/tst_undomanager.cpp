#include "platform/NextTurn.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"

#include <QTest>

namespace {
QCoro::Task<> record(QStringList* log, QString entry) {
    log->append(entry);
    co_return;
}
} // namespace

class TestUndoManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void undoesInReverseOrderAndRedoes() {
        UndoManager undo;
        QStringList log;
        std::function<void(QString)> registerStep = [&](QString name) {
            undo.registerUndo([&, name] {
                log.append("undo " + name);
                registerStep(name); // the inverse goes onto the redo stack
            });
        };
        registerStep("a");
        registerStep("b");
        undo.undo();
        undo.undo();
        QCOMPARE(log, QStringList({"undo b", "undo a"}));
        QVERIFY(!undo.canUndo());
        QVERIFY(undo.canRedo());
        undo.redo();
        QCOMPARE(log.last(), QStringLiteral("undo a"));
        QVERIFY(undo.canUndo());

        registerStep("c"); // a new edit drops what could be redone
        QVERIFY(!undo.canRedo());
    }

    void nextTurnRunsOnlyWhenTheLoopTurns() {
        QObject context;
        QStringList log;
        startOnNextTurn(&context, [&log] { return record(&log, "ran"); });
        QVERIFY(log.isEmpty());
        QTRY_COMPARE(log, QStringList{"ran"});
    }

    void nextTurnSkipsAGoneContext() {
        auto context = std::make_unique<QObject>();
        QStringList log;
        startOnNextTurn(context.get(), [&log] { return record(&log, "ran"); });
        context.reset();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(log.isEmpty());
    }

    void notificationsReachLiveObserversSynchronously() {
        NotificationCenter center;
        auto gone = std::make_unique<QObject>();
        QObject live;
        QVariantMap received;
        int goneCalls = 0;
        center.addObserver("updateMenuBarSets", gone.get(),
                           [&](const QVariantMap&) { ++goneCalls; });
        center.addObserver("updateMenuBarSets", &live,
                           [&](const QVariantMap& info) { received = info; });
        gone.reset();
        center.post("updateMenuBarSets", {{"k", 1}});
        QCOMPARE(received.value("k").toInt(), 1);
        QCOMPARE(goneCalls, 0);
    }
};

QTEST_GUILESS_MAIN(TestUndoManager)
#include "tst_undomanager.moc"
