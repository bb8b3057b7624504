#include "MemorySettingsStore.h"
#include "model/AppStorage.h"
#include "model/AppStorageError.h"

#include <QTest>

namespace {
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

AppSet setNamed(const QString& name) {
    AppSet set = AppSet::create(name, {"org.gnome.TextEditor"}, utc(2024, 3, 5, 14, 7, 9));
    set.launchConfigs = {
        {"org.gnome.TextEditor", LaunchAction::files({"/home/u/Documents/a b.txt"})}};
    return set;
}

QString loadError(AppStorage& storage) {
    try {
        storage.load();
    } catch (const AppStorageError& error) {
        return error.errorDescription();
    }
    return {};
}
} // namespace

class TestAppStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freshStoreLoadsNothing() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        QVERIFY(storage.load().isEmpty());
        QCOMPARE(storage.appSetsKey, QStringLiteral("appSets"));
    }

    void emptyListIsAnEmptyArray() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        storage.save({});
        QCOMPARE(settings.data("appSets"), std::optional<QByteArray>("[]"));
        QVERIFY(storage.load().isEmpty());
    }

    void valueThatIsNotDataCountsAsAbsent() {
        MemorySettingsStore settings;
        settings.setValue("appSets", QStringLiteral("[]"));
        AppStorage storage(settings);
        QVERIFY(storage.load().isEmpty());
    }

    void saveThenLoadKeepsOrderAndEscapesSlashes() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        const QList<AppSet> sets{setNamed("B"), setNamed("A"), setNamed("C")};
        storage.save(sets);
        const QByteArray bytes = *settings.data("appSets");
        QVERIFY(bytes.contains(R"(\/home\/u\/Documents\/a b.txt)"));
        QVERIFY(!bytes.contains("\n"));
        QVERIFY(!bytes.contains("\"/"));
        QCOMPARE(storage.load(), sets);
    }

    void fractionsOfSecondsAreNotKept() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        AppSet set = setNamed("A");
        set.creationDate = utc(2024, 3, 5, 14, 7, 9, 500);
        storage.save({set});
        const QList<AppSet> loaded = storage.load();
        QCOMPARE(loaded.first().creationDate, utc(2024, 3, 5, 14, 7, 9));
        QVERIFY(loaded.first() != set);
    }

    void plainSlashesReadBack() {
        MemorySettingsStore settings;
        settings.setValue(
            "appSets",
            QByteArray(
                R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"W","applications":[],)"
                R"("launchOrder":"manual","creationDate":"2024-03-05T14:07:09Z",)"
                R"("launchConfigs":[{"bundleId":"x","action":{"files":{"_0":["/tmp/a"]}}}]}])"));
        AppStorage storage(settings);
        QCOMPARE(storage.load().first().launchConfigs.first().action.items(),
                 QStringList{"/tmp/a"});
    }

    void unreadableDocumentFailsAndIsSetAsideBeforeReplacing_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("set without launchConfigs")
            << QByteArray(R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"W",)"
                          R"("applications":[],"launchOrder":"manual",)"
                          R"("creationDate":"2024-03-05T14:07:09Z"}])")
            << R"(Failed to decode app sets: key "launchConfigs" not found at [0])";
        QTest::newRow("fractional seconds")
            << QByteArray(R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"W",)"
                          R"("applications":[],"launchOrder":"manual","launchConfigs":[],)"
                          R"("creationDate":"2024-03-05T14:07:09.500Z"}])")
            << "Failed to decode app sets: data corrupted at [0].creationDate: date "
               "\"2024-03-05T14:07:09.500Z\" is not ISO 8601 UTC text such as 2024-03-05T14:07:09Z";
        QTest::newRow("not JSON") << QByteArray("[{")
                                  << "Failed to decode app sets: data corrupted at the top level: "
                                     "the data is not valid JSON";
        QTest::newRow("not an array") << QByteArray("{}")
                                      << "Failed to decode app sets: type mismatch at the top "
                                         "level: expected an array, found an object";
    }
    void unreadableDocumentFailsAndIsSetAsideBeforeReplacing() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, message);
        MemorySettingsStore settings;
        settings.setValue("appSets", stored);
        AppStorage storage(settings);
        QVERIFY(loadError(storage).startsWith(message));
        QCOMPARE(settings.data("appSets"), std::optional<QByteArray>(stored)); // left untouched
        QVERIFY(settings.keptCopies().isEmpty());

        storage.save({setNamed("New")});
        QCOMPARE(settings.keptCopies().size(), 1);
        QCOMPARE(settings.keptCopies().first().second, stored);
        storage.save({});
        QCOMPARE(settings.keptCopies().size(), 1); // set aside once
    }

    void documentIsKeptWhenItCannotBeSetAside() {
        MemorySettingsStore settings;
        settings.setValue("appSets", QByteArray("[{"));
        AppStorage storage(settings);
        QVERIFY(!loadError(storage).isEmpty());
        settings.setFailWrites(true);
        QVERIFY_THROWS_EXCEPTION(AppStorageError, storage.save({}));
        QCOMPARE(settings.data("appSets"), std::optional<QByteArray>("[{"));
    }

    void failedWriteIsReported() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        settings.setFailWrites(true);
        try {
            storage.save({setNamed("A")});
            QFAIL("a failed write passed as saved");
        } catch (const AppStorageError& error) {
            QCOMPARE(error.kind(), AppStorageError::Kind::persistenceFailed);
            QCOMPARE(error.errorDescription(), QStringLiteral("Failed to persist data: disk full"));
        }
    }

    void descriptions_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::newRow("encoding") << int(AppStorageError::Kind::encodingFailed)
                                  << "Failed to encode app sets: why";
        QTest::newRow("decoding") << int(AppStorageError::Kind::decodingFailed)
                                  << "Failed to decode app sets: why";
        QTest::newRow("persistence")
            << int(AppStorageError::Kind::persistenceFailed) << "Failed to persist data: why";
        QTest::newRow("not found")
            << int(AppStorageError::Kind::dataNotFound) << "No saved app sets found.";
    }
    void descriptions() {
        QFETCH(int, kind);
        QFETCH(QString, description);
        QCOMPARE(AppStorageError(AppStorageError::Kind(kind), "why").errorDescription(),
                 description);
    }
};

QTEST_GUILESS_MAIN(TestAppStorage)
#include "tst_appstorage.moc"
