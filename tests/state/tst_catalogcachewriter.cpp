// The catalogue cache's writer: on its own thread, one write at a time, the
// newest catalogue replacing the one that waits, failures reported on the
// main thread, and nothing asked lost when it goes away.

#include "MemorySettingsStore.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"
#include "model/SettingsKeys.h"
#include "state/CatalogCacheWriter.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// Each call makes new UUIDs, so two catalogues of the same size differ. A test that compares what
// was stored must keep the very list it saved.
QList<AppInfo> catalogue(int size) {
    QList<AppInfo> apps;
    for (int n = 0; n < size; ++n)
        apps.append({QUuid::createUuid(), QStringLiteral("App %1").arg(n),
                     QStringLiteral("app%1").arg(n), AppIcon{}, std::nullopt, std::nullopt});
    return apps;
}

// Holds every write of the catalogue until let go, and counts the writes and
// the threads they came from.
class HeldStore final : public SettingsStore {
public:
    QVariant value(const QString& key) const override { return memory.value(key); }
    bool setValue(const QString& key, const QVariant& value) override {
        // The wait comes before the memory store is touched, so a held write has changed nothing
        // yet.
        enter();
        const bool written = memory.setValue(key, value);
        leave(key);
        return written;
    }
    bool remove(const QString& key) override {
        enter();
        const bool removed = memory.remove(key);
        leave(key);
        return removed;
    }
    void registerDefaults(const QVariantMap& defaults) override {
        memory.registerDefaults(defaults);
    }
    QString lastWriteError() const override { return memory.lastWriteError(); }
    std::optional<QString> keepCopy(const QString& key, const QByteArray& bytes) override {
        return memory.keepCopy(key, bytes);
    }
    std::optional<QByteArray> storedText(const QString& key) const override {
        return memory.storedText(key);
    }
    QString readError(const QString& key) const override { return memory.readError(key); }
    LockAttempt tryLockForChanges() override { return memory.tryLockForChanges(); }

    void hold() {
        const std::lock_guard lock(mutex);
        held = true;
    }
    void release() {
        {
            const std::lock_guard lock(mutex);
            held = false;
        }
        // Wakes all waiting writes; each checks the flag again under the mutex before it goes on.
        released.notify_all();
    }

    MemorySettingsStore memory;
    std::atomic<int> cacheWrites = 0;
    std::atomic<int> atOnce = 0;
    std::atomic<int> mostAtOnce = 0;
    std::atomic<int> onMainThread = 0;

private:
    // Counts the write before waiting, so a held write already shows in atOnce and a second one
    // beside it would raise mostAtOnce to 2. The mutex guards only the flag and is let go on
    // return, so it does not itself keep writes from overlapping.
    void enter() {
        mostAtOnce = std::max(mostAtOnce.load(), ++atOnce);
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++onMainThread;
        std::unique_lock lock(mutex);
        released.wait(lock, [this] { return !held; });
    }
    // Only writes under the catalogue's key are counted, failed ones included; those of the update
    // time pass through uncounted.
    void leave(const QString& key) {
        if (key == SettingsKeys::cachedInstalledApps)
            ++cacheWrites;
        --atOnce;
    }

    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
};

} // namespace

class TestCatalogCacheWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesOnItsThreadOneAtATimeAndTheNewestWins() {
        // Declared before the writer, so that it outlives the writer's thread.
        HeldStore store;
        CatalogCacheWriter writer(store);
        // Held before the first save, so that this write cannot finish before the later requests
        // have queued up behind it.
        store.hold();
        writer.save(catalogue(1), 10);
        bool turned = false;
        QTimer::singleShot(0, &writer, [&turned] { turned = true; });
        QTRY_VERIFY(turned); // the main thread goes on while the first write waits
        QVERIFY(!writer.isIdle());
        const QList<AppInfo> newest = catalogue(3);
        writer.save(catalogue(2), 20);
        writer.forgetUpdateTime();
        writer.save(newest, 30); // replaces both waiting requests
        store.release();
        QCoro::waitFor(writer.written());

        QVERIFY(writer.isIdle());
        // Three catalogues were saved but two written: the one of size 1, already under way, and
        // the newest of size 3. The one of size 2 was replaced while it waited.
        QCOMPARE(store.cacheWrites, 2);
        QCOMPARE(store.mostAtOnce, 1);
        QCOMPARE(store.onMainThread, 0);
        QCOMPARE(store.memory.data(SettingsKeys::cachedInstalledApps),
                 JsonText::write(RecordJson::encode(newest)));
        QCOMPARE(store.memory.doubleValue(SettingsKeys::appsLastUpdateTime), 30.0);

        // With nothing waiting behind it, the request to forget is carried out and the stamp of 30
        // disappears.
        writer.forgetUpdateTime();
        QCoro::waitFor(writer.written());
        QVERIFY(!store.memory.contains(SettingsKeys::appsLastUpdateTime));
    }

    void aFailedWriteIsReportedAndLeavesNoTimeStamp() {
        HeldStore store;
        // Set on the inner store directly, before writes are made to fail: the old stamp of 5 is
        // what must still be there afterwards.
        store.memory.setValue(SettingsKeys::appsLastUpdateTime, 5.0);
        CatalogCacheWriter writer(store);
        QSignalSpy failed(&writer, &CatalogCacheWriter::writeFailed);
        store.memory.setFailWrites(true);
        writer.save(catalogue(2), 40);
        QCoro::waitFor(writer.written());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("disk full"));
        store.memory.setFailWrites(false);
        // The stamp is still 5, not 40: a new time beside the old catalogue would make that
        // catalogue look fresh.
        QCOMPARE(store.memory.doubleValue(SettingsKeys::appsLastUpdateTime), 5.0);
    }

    void whatWaitsIsWrittenWhenTheWriterGoes() {
        HeldStore store;
        const QList<AppInfo> last = catalogue(4);
        {
            CatalogCacheWriter writer(store);
            store.hold();
            writer.save(catalogue(1), 1);
            // Waits until the first write is inside the store. Without this the second save could
            // replace the first while it was still queued, and only one write would be counted.
            QTRY_COMPARE(store.atOnce, 1);
            writer.save(last, 2);
            store.release(); // the writer goes before it took up the waiting catalogue
        }
        // The writer was destroyed at the end of the block above, so these checks need no waiting:
        // both catalogues, of sizes 1 and 4, must have been written by then, the last with its
        // stamp of 2.
        QCOMPARE(store.cacheWrites, 2);
        QCOMPARE(store.memory.data(SettingsKeys::cachedInstalledApps),
                 JsonText::write(RecordJson::encode(last)));
        QCOMPARE(store.memory.doubleValue(SettingsKeys::appsLastUpdateTime), 2.0);
    }
};

QTEST_GUILESS_MAIN(TestCatalogCacheWriter)
#include "tst_catalogcachewriter.moc"
