/*
 * Saves lists of app sets to one settings key and loads them back, with an in-memory settings
 * store in place of a real one. Each test makes its own store, fills it by a save or with raw
 * bytes, then compares the bytes left under "appSets" and the sets that load returns. A storage
 * object remembers the document it last read or wrote and whether that could be read, so the order
 * of load and save inside a test matters. A second storage on the same store plays another
 * process. Expected bytes come from a new storage's first save or from the JSON writer.
 */
#include "MemorySettingsStore.h"
#include "RandomText.h"
#include "model/AppStorage.h"
#include "model/AppStorageError.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

namespace {
// The stored form holds whole seconds only, so a test that passes ms gets a date that does not
// survive a save unchanged.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Everything but the name is fixed here, so tests tell the sets apart by name. The path holds
// slashes and a space to bring the escaping of slashes into each document.
AppSet setNamed(const QString& name) {
    AppSet set = AppSet::create(name, {"org.gnome.TextEditor"}, utc(2024, 3, 5, 14, 7, 9));
    set.launchConfigs = {
        {"org.gnome.TextEditor", LaunchAction::files({"/home/u/Documents/a b.txt"})}};
    return set;
}

// Uses a new store and a new storage, so no text kept from an earlier save can flow into the
// result. A failed save throws before the value is dereferenced.
QByteArray storedDocument(const QList<AppSet>& sets) {
    MemorySettingsStore settings;
    AppStorage(settings).save(sets);
    return *settings.data("appSets");
}

// Returns an empty text when the load succeeds, so a test that expects a failure has to check for
// a message. An exception of another type passes through and fails the test.
QString loadError(AppStorage& storage) {
    try {
        storage.load();
    } catch (const AppStorageError& error) {
        return error.errorDescription();
    }
    return {};
}
} // namespace

// Qt Test calls each private slot as a test, except that a slot ending in _data runs first and
// supplies the rows for the slot it is named after. There are no members, so no test depends on
// one that ran before it.
class TestAppStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A missing key means an empty store, not an error. The key's spelling is checked as well,
    // because a changed key would leave documents already saved under the old one unread.
    void freshStoreLoadsNothing() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        QVERIFY(storage.load().isEmpty());
        QCOMPARE(storage.appSetsKey, QStringLiteral("appSets"));
    }

    // Saving no sets writes the two bytes [] instead of removing the key. The store therefore
    // differs from one never saved to, though both load as an empty list.
    void emptyListIsAnEmptyArray() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        storage.save({});
        QCOMPARE(settings.data("appSets"), std::optional<QByteArray>("[]"));
        QVERIFY(storage.load().isEmpty());
    }

    // The names B, A, C are in neither rising nor falling order, so a save or load that sorted
    // them would fail the comparison.
    void saveThenLoadKeepsOrderAndEscapesSlashes() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        const QList<AppSet> sets{setNamed("B"), setNamed("A"), setNamed("C")};
        storage.save(sets);
        const QByteArray bytes = *settings.data("appSets");
        // In a raw string the backslashes stand for themselves: each slash of the path must be
        // stored as two bytes.
        QVERIFY(bytes.contains(R"(\/home\/u\/Documents\/a b.txt)"));
        QVERIFY(!bytes.contains("\n"));
        // A quote followed directly by a slash would be a path whose first slash was left bare.
        QVERIFY(!bytes.contains("\"/"));
        QCOMPARE(storage.load(), sets);
    }

    // The document is written straight into text: byte for byte what the
    // JSON writer makes of the sets' objects, whatever their texts and dates.
    void documentIsTheJsonWritersText_data() {
        QTest::addColumn<QList<AppSet>>("sets");
        AppSet full = setNamed("Full");
        // This moment is -1 ms counted from 1970. A writer that divided by 1000 towards zero would
        // get second 0, which is 1970-01-01T00:00:00Z, instead of 23:59:59 on the day before.
        full.lastLaunchDate = utc(1969, 12, 31, 23, 59, 59, 999);
        full.isExpanded = false;
        full.launchOrder = AppSet::LaunchOrder::mostRecent;
        // With the files action from setNamed this gives one set both kinds of action and a
        // separator between two configurations.
        full.launchConfigs << AppLaunchConfig{"org.example.Web",
                                              LaunchAction::urls({"https://example.org/a?b=c"})};
        AppSet edges = setNamed("Edges");
        // Year 1 has to be padded to the four digits 0001.
        edges.creationDate = utc(1, 1, 1, 0, 0, 0);
        // 1600 is divisible by 400, so unlike 1700 or 1800 it has a 29 February.
        edges.lastLaunchDate = utc(1600, 2, 29, 12, 0, 0);
        edges.isExpanded = true;
        edges.applications = {};
        edges.launchConfigs = {};
        AppSet far = setNamed("Far");
        far.creationDate = utc(9999, 12, 31, 23, 59, 59, 500);
        // The zone is 18000 seconds ahead of UTC, so 01:02:03 on 29 February is written as
        // 20:02:03 on 28 February: the conversion changes the day too.
        far.lastLaunchDate = QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3), QTimeZone(3600 * 5));
        QTest::newRow("none") << QList<AppSet>{};
        AppSet newer = setNamed("Newer");
        // The quotes and the line feed make the kept order need escaping like any other text.
        newer.storedLaunchOrder = QStringLiteral("by\"use\"\n"); // a newer version's order
        QTest::newRow("ordinary") << QList<AppSet>{setNamed("Work"), full, newer};
        QTest::newRow("dates at the edges") << QList<AppSet>{edges, far};
        // A fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(19);
        // Besides characters that JSON escapes and letters of several UTF-8 bytes, the two halves
        // of a surrogate pair are separate entries. A text can hold one half alone or, with D800
        // directly before DC00, the whole character U+10000.
        const QStringList alphabet{"a",
                                   "Z",
                                   "/",
                                   "\\",
                                   "\"",
                                   "\n",
                                   "\t",
                                   QString(QChar(1)),
                                   QString(QChar(0x7F)),
                                   "é",
                                   "→",
                                   "😀",
                                   QString(QChar(0xD800)),
                                   QString(QChar(0xDC00)),
                                   " ",
                                   ";",
                                   "=",
                                   "@"};
        QList<AppSet> randomSets;
        for (int i = 0; i < 40; ++i) {
            AppSet set = setNamed(randomText(random, alphabet, 12));
            set.applications = {randomText(random, alphabet, 8), randomText(random, alphabet, 8)};
            set.launchConfigs = {{randomText(random, alphabet, 6),
                                  LaunchAction::files({randomText(random, alphabet, 10)})}};
            randomSets << set;
        }
        QTest::newRow("random texts") << randomSets;
    }
    // Checks encode first, while the storage has kept no text, then runs a series of saves on the
    // same object. Each later save may reuse texts kept from the one before, and its result must
    // still equal a full write of the list.
    void documentIsTheJsonWritersText() {
        QFETCH(QList<AppSet>, sets);
        MemorySettingsStore settings;
        AppStorage storage(settings);
        QCOMPARE(storage.encode(sets),
                 JsonText::write(RecordJson::encode(sets, DateForm::iso8601Utc)));
        // Saved again after changes, from the sets' texts kept since the last save.
        storage.save(sets);
        // Renames, moves, removes and adds in one step. The row "ordinary" goes from Work, Full,
        // Newer to Full, Newer, Work renamed; then index 3 / 2 = 1 is removed and New put in
        // front, leaving New, Full, Work renamed.
        QList<AppSet> changed = sets;
        // The row "none" skips the edits, as first and takeFirst need a set to act on. It goes on
        // with New alone.
        if (!changed.isEmpty()) {
            changed.first().name += QStringLiteral(" renamed");
            changed.append(changed.takeFirst());
            changed.removeAt(changed.size() / 2);
        }
        changed.prepend(setNamed("New"));
        storage.save(changed);
        QCOMPARE(settings.data("appSets"),
                 std::optional(JsonText::write(RecordJson::encode(changed, DateForm::iso8601Utc))));
        // Then one set changed in place, two swapped, and the same list again.
        if (changed.size() > 3) {
            // Only the random row gets here: 40 sets less one removed plus one added are 40, while
            // the other rows end with 1, 3 and 2. Index 20 is changed, and 1 and 2 change places.
            changed[changed.size() / 2].applications.append(QStringLiteral("org.example.More"));
            changed.swapItemsAt(1, 2);
        }
        // The second pass saves a list equal to the stored one, which must leave the same whole
        // document behind.
        for (int save = 0; save < 2; ++save) {
            storage.save(changed);
            QCOMPARE(
                settings.data("appSets"),
                std::optional(JsonText::write(RecordJson::encode(changed, DateForm::iso8601Utc))));
        }
    }

    // The half second is cut off, not rounded: 9.500 loads as 9. A set with a fraction is
    // therefore unequal to itself after a save and a load.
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

    // The program writes slashes escaped, but JSON allows them bare, and both must give the same
    // path. The document also leaves out lastLaunchDate and isExpanded, which are optional.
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

    // Each row gives the value in the settings, the bytes the set-aside copy must hold and how the
    // error text begins. The value is a QVariant because some rows store something other than
    // bytes.
    void unreadableDocumentFailsAndIsSetAsideBeforeReplacing_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QString>("message");
        // All other required keys are present, so the missing one is the only thing the load can
        // complain about.
        const QByteArray noConfigs(R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"W",)"
                                   R"("applications":[],"launchOrder":"manual",)"
                                   R"("creationDate":"2024-03-05T14:07:09Z"}])");
        QTest::newRow("set without launchConfigs")
            << QVariant(noConfigs) << noConfigs
            << R"(Failed to decode app sets: key "launchConfigs" not found at [0])";
        const QByteArray fraction(R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"W",)"
                                  R"("applications":[],"launchOrder":"manual","launchConfigs":[],)"
                                  R"("creationDate":"2024-03-05T14:07:09.500Z"}])");
        QTest::newRow("fractional seconds")
            << QVariant(fraction) << fraction
            << "Failed to decode app sets: data corrupted at [0].creationDate: date "
               "\"2024-03-05T14:07:09.500Z\" is not ISO 8601 UTC text such as 2024-03-05T14:07:09Z";
        QTest::newRow("not JSON") << QVariant(QByteArray("[{")) << QByteArray("[{")
                                  << "Failed to decode app sets: data corrupted at the top level: "
                                     "the data is not valid JSON";
        QTest::newRow("not an array") << QVariant(QByteArray("{}")) << QByteArray("{}")
                                      << "Failed to decode app sets: type mismatch at the top "
                                         "level: expected an array, found an object";
        // Only a missing key is an empty store.
        QTest::newRow("text, not data")
            << QVariant(QStringLiteral("[]")) << QByteArray("[]")
            << R"(Failed to decode app sets: the value stored under "appSets" is not data)";
        // The copy joins the texts with a comma and a space: "[{a" and "b}]" are kept as "[{a,
        // b}]". QSettings gives such a list for an INI value with an unquoted comma.
        QTest::newRow("a list of texts")
            << QVariant(QStringList{"[{a", "b}]"}) << QByteArray("[{a, b}]")
            << R"(Failed to decode app sets: the value stored under "appSets" is not data)";
    }
    // A failed load alone changes nothing in the settings. The copy is made by the save that
    // follows, because that is the step that would destroy the unreadable document.
    void unreadableDocumentFailsAndIsSetAsideBeforeReplacing() {
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, kept);
        QFETCH(QString, message);
        MemorySettingsStore settings;
        settings.setValue("appSets", stored);
        AppStorage storage(settings);
        QVERIFY2(loadError(storage).startsWith(message), qPrintable(loadError(storage)));
        QCOMPARE(settings.value("appSets"), stored); // left untouched
        QVERIFY(settings.keptCopies().isEmpty());

        storage.save({setNamed("New")});
        QCOMPARE(settings.keptCopies().size(), 1);
        QCOMPARE(settings.keptCopies().first().second, kept);
        storage.save({});
        QCOMPARE(settings.keptCopies().size(), 1); // set aside once
    }

    // The stored document is good, so the failure can come only from the read error. It is
    // reported as a persistence failure, not a decoding one.
    void settingsThatCannotBeReadFailTheLoad() {
        MemorySettingsStore settings;
        settings.setValue("appSets", storedDocument({setNamed("A")}));
        settings.setReadError("cannot read /c/vantorelle.conf: Permission denied");
        AppStorage storage(settings);
        QCOMPARE(loadError(storage),
                 "Failed to persist data: cannot read /c/vantorelle.conf: Permission denied");
        storage.save({});
        QVERIFY(settings.keptCopies().isEmpty()); // nothing was read, nothing to set aside
    }

    // Three sets share one id, so the replacements must differ from each other as well as from the
    // id they replace. A save writes repeated ids as they are, which is how they get into this
    // document.
    void repeatedIdsAreMadeUnique() {
        AppSet a = setNamed("A");
        AppSet b = setNamed("B");
        AppSet c = setNamed("C");
        b.id = a.id;
        c.id = a.id;
        MemorySettingsStore settings;
        settings.setValue("appSets", storedDocument({a, b, c}));
        AppStorage storage(settings);
        // Expected warnings have to be announced before the load that emits them. Qt Test also
        // fails the test if one of them never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("App set \"B\" repeats the id"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("App set \"C\" repeats the id"));
        const QList<AppSet> loaded = storage.load();
        QCOMPARE(loaded.size(), 3);
        QCOMPARE(loaded[0].id, a.id); // the first keeps its id
        QCOMPARE(loaded[1].name, QStringLiteral("B"));
        QCOMPARE(loaded[2].name, QStringLiteral("C"));
        QVERIFY(loaded[1].id != a.id && loaded[2].id != a.id && loaded[1].id != loaded[2].id);
        QVERIFY(!loaded[1].id.isNull());
        QCOMPARE(settings.data("appSets"),
                 std::optional(storedDocument({a, b, c}))); // not yet saved
    }

    // The first save after a load copies each unchanged set's text as it was
    // read, spelt as the program would not (an escaped letter), and writes
    // the changed one afresh: the document reads back as the sets saved.
    void saveAfterLoadCopiesTheUnchangedSetsAsRead() {
        MemorySettingsStore settings;
        QByteArray document = storedDocument({setNamed("Cafe"), setNamed("B"), setNamed("C")});
        // The doubled backslash puts the six characters of the escape into the document, where the
        // program would write the letter as two UTF-8 bytes.
        document.replace("\"name\":\"Cafe\"", "\"name\":\"Caf\\u00e9\"");
        settings.setValue("appSets", document);
        AppStorage storage(settings);
        QList<AppSet> sets = storage.load();
        QCOMPARE(sets.at(0).name, QStringLiteral("Caf\u00e9"));
        sets[1].name = QStringLiteral("Renamed");
        storage.save(sets);
        const QByteArray saved = *settings.data("appSets");
        QVERIFY(saved.contains("Caf\\u00e9"));
        // The second set starts where it did before. Had the first been written afresh, its letter
        // would take 2 bytes instead of 6 and everything after it would move 4 bytes to the left.
        QCOMPARE(saved.indexOf("\"name\":\"Renamed\""), document.indexOf("\"name\":\"B\""));
        QCOMPARE(AppStorage(settings).load(), sets);
        sets.removeFirst(); // and on from there, as from its own writes
        storage.save(sets);
        // The set with the escaped letter is gone, so the document must again equal a fresh write.
        QCOMPARE(settings.data("appSets"), std::optional(storedDocument(sets)));
    }

    // A document in another form than the program writes (spaces) is read by
    // the JSON reader; the next save does not edit it by the spans of the
    // document loaded before.
    void saveAfterLoadingAnotherFormIsWhole() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        QList<AppSet> sets{setNamed("A"), setNamed("B"), setNamed("C")};
        // This save leaves the storage with the spans of its own document, which the replacement
        // below makes stale.
        storage.save(sets);
        sets[2].name = "Elsewhere"; // another process, which writes spaces
        // The replacement hits each place where a bracket meets a brace, so the launchConfigs
        // lists get a space as well as the outer one.
        settings.setValue("appSets", storedDocument(sets).replace("[{", "[ {"));
        QCOMPARE(storage.load(), sets);
        // One changed set among unchanged ones is the case where old texts could be reused. With
        // stale spans the name Elsewhere or the bytes around it would come out wrong.
        sets[1].name = "Renamed";
        storage.save(sets);
        QCOMPARE(settings.data("appSets"), std::optional(storedDocument(sets)));
    }

    // The storage's own save counts as known, so it reports no change afterwards. Another
    // storage's save does count, until a load takes the new document in.
    void tellsWhenAnotherSaveReplacedTheDocument() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        storage.save({setNamed("A")});
        QVERIFY(!storage.changedSinceLoad());
        AppStorage other(settings); // another process
        other.save({setNamed("A"), setNamed("B")});
        QVERIFY(storage.changedSinceLoad());
        QCOMPARE(storage.load().size(), 2);
        QVERIFY(!storage.changedSinceLoad());
    }

    // The failed load is what makes the next save set the document aside. When writes fail the
    // save must throw and leave the old bytes, since they are the only copy.
    void documentIsKeptWhenItCannotBeSetAside() {
        MemorySettingsStore settings;
        settings.setValue("appSets", QByteArray("[{"));
        AppStorage storage(settings);
        QVERIFY(!loadError(storage).isEmpty());
        settings.setFailWrites(true);
        QVERIFY_THROWS_EXCEPTION(AppStorageError, storage.save({}));
        QCOMPARE(settings.data("appSets"), std::optional<QByteArray>("[{"));
    }

    // One unstorable date refuses the whole list, including the good set A. The check comes before
    // the write, so the earlier document stays and still loads.
    void aDateThatCannotBeReadBackIsNotSaved() {
        MemorySettingsStore settings;
        AppStorage storage(settings);
        storage.save({setNamed("A")});
        const auto before = settings.data("appSets");
        AppSet late = setNamed("B");
        late.lastLaunchDate = utc(10000, 1, 1, 0, 0, 0);
        try {
            storage.save({setNamed("A"), late});
            QFAIL("a date the store cannot read back was saved");
        } catch (const AppStorageError& error) {
            QCOMPARE(error.kind(), AppStorageError::Kind::encodingFailed);
            QCOMPARE(error.errorDescription(),
                     QStringLiteral("Failed to encode app sets: the lastLaunchDate of app set "
                                    "\"B\" (10000-01-01T00:00:00Z) is outside the years 0001 "
                                    "to 9999"));
        }
        QCOMPARE(settings.data("appSets"), before);
        QCOMPARE(storage.load().size(), 1);
    }

    // Writes are made to fail, so save must throw. Without QFAIL a save that returned quietly
    // would pass the test.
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

    // The detail "why" ends up in each description but that of dataNotFound, which has a fixed
    // text and drops it.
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

// Starts a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAppStorage)
#include "tst_appstorage.moc"
