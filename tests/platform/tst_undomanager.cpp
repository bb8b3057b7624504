/*
 * Checks the undo stacks, work deferred to the next event loop turn, and the delivery of
 * notifications. The undo tests use steps that register their own inverse while they run, which is
 * how an undone step reaches the redo stack and a redone one returns to the undo stack. Tests of
 * deferred work compare a log before and after the loop has turned, with record() as the smallest
 * task that leaves a trace.
 */
#include "platform/NextTurn.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Takes the entry by value, so the coroutine owns its text and does not depend on the caller's
// string. The co_return is what makes it a coroutine.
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
        // Redo takes the step undone last, which is "a". Its closure is the same one that undo
        // runs, so the log gains "undo a" here too, and running it registers the inverse on the
        // undo stack again.
        undo.redo();
        QCOMPARE(log.last(), QStringLiteral("undo a"));
        QVERIFY(undo.canUndo());

        registerStep("c"); // a new edit drops what could be redone
        QVERIFY(!undo.canRedo());
    }

    void workOnTheNextTurnRegistersOnTheOppositeStack() {
        UndoManager undo;
        QObject context;
        QStringList log;
        // Each step's work, done on a later turn, registers its inverse.
        std::function<void(QString, QString, UndoManager*)> registerStep =
            [&](QString actionName, QString value, UndoManager* manager) {
                manager->registerUndoOnNextTurn(
                    actionName, &context, [&, value](UndoManager* during) {
                        // The inverse goes to the manager passed in, and carries the other value:
                        // undoing "old" registers "new", and redoing "new" registers "old". The
                        // name given here is dropped in favour of the undone step's, so the titles
                        // below still read Rename Set.
                        registerStep("a name the step overrides", value == "old" ? "new" : "old",
                                     during);
                        return record(&log, value);
                    });
            };
        registerStep("Rename Set", "old", &undo);
        QCOMPARE(undo.undoMenuItemTitle(), QStringLiteral("Undo Rename Set"));

        undo.undo();
        // undo() has only scheduled the work. The log fills and the redo title is set once the
        // loop has turned, hence the QTRY_COMPARE before the stacks are looked at.
        QVERIFY(log.isEmpty());
        QTRY_COMPARE(log, QStringList{"old"});
        QVERIFY(!undo.canUndo());
        QCOMPARE(undo.redoMenuItemTitle(), QStringLiteral("Redo Rename Set"));

        undo.redo();
        QTRY_COMPARE(log, QStringList({"old", "new"}));
        QVERIFY(!undo.canRedo());
        QCOMPARE(undo.undoMenuItemTitle(), QStringLiteral("Undo Rename Set"));
        QCOMPARE(undo.redoMenuItemTitle(), QStringLiteral("Redo"));
    }

    void changesOfAbilityOrNamesAreSignalled() {
        UndoManager undo;
        QSignalSpy changed(&undo, &UndoManager::changed);
        undo.registerUndo("Rename Set", [] {});
        QCOMPARE(changed.count(), 1);
        undo.registerUndo("Rename Set", [] {}); // nothing the menu shows changed
        QCOMPARE(changed.count(), 1);
        undo.registerUndo("Delete Set", [] {});
        QCOMPARE(changed.count(), 2);
        // The top undo name falls back from Delete Set to Rename Set and redo becomes possible,
        // yet both together make one signal: the count goes from 2 to 3.
        undo.undo(); // the undo name and the ability to redo
        QCOMPARE(changed.count(), 3);
        QCOMPARE(undo.undoActionName(), QStringLiteral("Rename Set"));
        undo.removeAllActions();
        QCOMPARE(changed.count(), 4);
        // With both stacks already empty, clearing again and undoing change nothing, so the count
        // stays at 4.
        undo.removeAllActions();
        undo.undo();
        QCOMPARE(changed.count(), 4);
        QVERIFY(!undo.canUndo() && !undo.canRedo());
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
        // Turns the loop by hand, since there is no result to wait for: the test proves that
        // nothing happens. The closure would write to the log if it still ran after its context
        // was destroyed.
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
