/*
 * Saves app sets through AppStorage over many rounds of random changes and compares the stored
 * text with a whole write of the same sets, so that an edit in place and a full rewrite must end
 * in the same bytes. Two further tests bring in a second writer on the same file: one calls
 * editData with current and outdated base texts, the other saves from two storages in turn. The
 * tests share one temporary directory, and the settings file in it is removed before they run.
 */
#include "FileSizeLimit.h"
#include "MemorySettingsStore.h"
#include "RandomText.h"
#include "model/AppSetsText.h"
#include "model/AppStorage.h"
#include "platform/linux/settings/IniFormat.h"
#include "platform/linux/settings/IniSettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Names that the file spells with escapes: bytes outside ASCII as \xHH with
// hex digits after them, quotes, backslashes and separators.
const QStringList alphabet{"a", "F", "0", "9",       " ",       "\u00e9", "\u65e5", "\"", "\\",
                           ",", ";", "=", "\u00e9a", "\u00e90", "/",      "\u2028", "x"};

// A file that can't be opened gives the same empty result as an empty one; the comparisons here
// expect text, so a missing file still fails them.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The storage is built on the store, so it is declared last and thereby destroyed first.
struct Stored {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AppStorage> storage;
};
} // namespace

// The sets saved through the settings file, one change at a time, read back
// from it by another store and by QSettings.
class TestSetsFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString settingsPath() const { return m_dir.filePath("vantorelle.conf"); }
    // Returns a new store on the same paths, with nothing carried over in memory from an earlier
    // one, which lets it stand in for another process.
    std::unique_ptr<IniSettingsStore> openFile() const {
        return std::make_unique<IniSettingsStore>(settingsPath(), m_dir.filePath("catalog.conf"));
    }

    AppSet randomSet(QRandomGenerator& random) {
        AppSet set = AppSet::create(randomText(random, alphabet, 12),
                                    {"org.example.Editor", "org.example.Term"},
                                    QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
        // About half of the sets get a launch config, so both forms are written and read.
        if (random.bounded(2))
            set.launchConfigs = {
                {"org.example.Editor",
                 LaunchAction::files({"/home/u/" + randomText(random, alphabet, 8)})}};
        return set;
    }

private Q_SLOTS:
    void init() { QFile::remove(settingsPath()); }

    void savedSetsReadBack_data() {
        QTest::addColumn<bool>("inFile");
        QTest::newRow("settings file") << true;
        QTest::newRow("a store without edits of its own") << false;
    }
    void savedSetsReadBack() {
        QFETCH(bool, inFile);
        // A fixed seed repeats the same run of changes, so a failing round can be reproduced.
        QRandomGenerator random(19);
        MemorySettingsStore memory;
        Stored stored;
        // Drops the storage before replacing the store under it, then loads anew. In the memory
        // row the store itself stays, since its data would go with it.
        const auto reopen = [&] {
            stored.storage.reset();
            if (inFile)
                stored.settings = openFile();
            SettingsStore& settings = inFile ? *stored.settings : memory;
            stored.storage = std::make_unique<AppStorage>(settings);
            return stored.storage->load();
        };
        QList<AppSet> sets;
        for (int i = 0; i < 120; ++i) // long enough to be kept in pieces
            sets << randomSet(random);
        reopen();
        stored.storage->save(sets);
        for (int round = 0; round < 400; ++round) {
            // Makes one to three changes before a save: a draw of 2 runs for 2, 1 and 0.
            for (int change = int(random.bounded(3)); change >= 0; --change) {
                const qsizetype at = sets.isEmpty() ? 0 : random.bounded(sets.size());
                // An empty list allows nothing but an insertion, so case 1 is forced and the
                // placeholder index 0 goes unused. Otherwise 5 falls to the default, which clears
                // the launch configs.
                switch (sets.isEmpty() ? 1 : random.bounded(6)) {
                case 0:
                    sets[at].name = randomText(random, alphabet, 12);
                    break;
                case 1:
                    sets.insert(random.bounded(sets.size() + 1), randomSet(random));
                    break;
                case 2:
                    sets.removeAt(at);
                    break;
                case 3:
                    sets.move(at, random.bounded(sets.size()));
                    break;
                case 4:
                    sets[at].launchConfigs = {
                        {"org.example.Term",
                         LaunchAction::urls(
                             {"https://example.org/" + randomText(random, alphabet, 6)})}};
                    break;
                default:
                    sets[at].launchConfigs.clear();
                }
            }
            // Round 200 saves an empty list. Rounds 201 to 229 top it up to 120 sets before
            // saving, so the text goes from nearly nothing to long again in one save.
            if (round == 200) // all gone, and back
                sets.clear();
            while (round > 200 && round < 230 && sets.size() < 120)
                sets << randomSet(random);
            stored.storage->save(sets);

            const QByteArray document = AppSetsText::write(sets);
            if (inFile) {
                // The file must match a full write byte for byte, however the store got there.
                QCOMPARE(contentOf(settingsPath()), IniFormat::write({{"appSets", document}}));
                QCOMPARE(QSettings(settingsPath(), QSettings::IniFormat).value("appSets"),
                         QVariant(document));
                QCOMPARE(AppStorage(*openFile()).load(), sets);
            } else {
                QCOMPARE(memory.data("appSets"), std::optional(document));
            }
            // Happens at rounds 0, 37, 74 and so on; between them one storage builds each save on
            // its own earlier ones.
            if (round % 37 == 0) // a start: on from what was read
                QCOMPARE(reopen(), sets);
        }
    }

    // An edit applies to the text it was made from, kept with marks, and to
    // no other: another process's save, or a file QSettings has to read.
    void editsOnlyTheTextItWasMadeFrom() {
        QByteArray value(40'000, 'a');
        value += ",\xc3\xa9";
        auto settings = openFile();
        QVERIFY(settings->setValue("appSets", value));
        const QByteArray base = *settings->storedText("appSets");
        // The numbers are the bytes kept at the front and at the back, with the new text between
        // them. Of 40,003 bytes, 10 and 20 stay and the 39,973 in the middle are replaced, as the
        // replace() below does to the expected value.
        QCOMPARE(settings->editData("appSets", base, 10, "\x01b", 20),
                 SettingsStore::Edit::written);
        value.replace(10, value.size() - 30, "\x01b");
        QCOMPARE(contentOf(settingsPath()), IniFormat::write({{"appSets", value}}));
        QCOMPARE(settings->data("appSets"), std::optional(value)); // read back from the text
        // The base is now the text from before the last edit, so even an edit that keeps nothing
        // is turned down.
        QCOMPARE(settings->editData("appSets", base, 0, "", 0), SettingsStore::Edit::notApplicable);
        QCOMPARE(settings->editData("appSets", *settings->storedText("appSets"), 40, "", 0),
                 SettingsStore::Edit::notApplicable); // longer than the value

        // A write that fails leaves the file and what is kept of it as they were.
        const QByteArray before = contentOf(settingsPath());
        const QByteArray written = *settings->storedText("appSets");
        {
            // Replacing the value with 100 bytes needs more than the 4 spare ones, so the write
            // fails. The block ends the limit before the next edit, which has to succeed.
            const FileSizeLimit limit(before.size() + 4);
            QCOMPARE(settings->editData("appSets", written, 0, QByteArray(100, 'd'), 0),
                     SettingsStore::Edit::failed);
        }
        QVERIFY(!settings->lastWriteError().isEmpty());
        QCOMPARE(contentOf(settingsPath()), before);
        // The text read before the failed write still serves as a base. One byte is kept at either
        // end, and the last is the second half of a two-byte character: edits count bytes, not
        // characters.
        QCOMPARE(settings->editData("appSets", written, 1, "e", 1), SettingsStore::Edit::written);
        value = value.first(1) + "e" + value.last(1);
        QCOMPARE(settings->data("appSets"), std::optional(value));
        QCOMPARE(openFile()->data("appSets"), std::optional(value));

        const QByteArray known = *settings->storedText("appSets");
        // Another store replaces the value, so the text this one knew is outdated; data() must
        // then give the new value, not a remembered one.
        QVERIFY(openFile()->setValue("appSets", QByteArray(20'000, 'c')));
        QCOMPARE(settings->editData("appSets", known, 0, "", 0),
                 SettingsStore::Edit::notApplicable);
        QCOMPARE(settings->data("appSets"), std::optional(QByteArray(20'000, 'c')));

        QFile file(settingsPath()); // a comment: not the plain form
        QVERIFY(file.open(QIODevice::Append));
        file.write("; note\n");
        file.close();
        // The base passed here is the store's own current text, so the refusal comes from the form
        // of the file and not from an outdated base.
        settings = openFile();
        QCOMPARE(settings->editData("appSets", *settings->storedText("appSets"), 0, "", 0),
                 SettingsStore::Edit::notApplicable);
    }

    // Another process's save between two saves here: the next save is over
    // what the file then holds, the other's keys kept, the sets these.
    void anOutsideChangeBetweenSavesIsNotLost() {
        QRandomGenerator random(7);
        QList<AppSet> sets;
        for (int i = 0; i < 120; ++i)
            sets << randomSet(random);
        const auto settings = openFile();
        AppStorage storage(*settings);
        storage.save(sets);
        {
            const auto otherFile = openFile();
            // The other side starts from the saved sets, drops one and adds a key, so the file
            // differs from what the first storage last wrote in both respects.
            QList<AppSet> others = AppStorage(*otherFile).load();
            others.removeAt(3);
            QVERIFY(otherFile->setValue("hasLaunched", true));
            AppStorage(*otherFile).save(others);
        }
        sets[5].name = "Renamed";
        // This storage still holds the set removed by the other, and its list wins as a whole: the
        // set is back in the file, while hasLaunched stays.
        storage.save(sets);
        const auto reread = openFile();
        QCOMPARE(AppStorage(*reread).load(), sets);
        QVERIFY(reread->boolValue("hasLaunched"));
        sets[6].name = "Again";
        // A second save checks that the storage has caught up with the file after the outside
        // change.
        storage.save(sets);
        QCOMPARE(AppStorage(*openFile()).load(), sets);
        QCOMPARE(contentOf(settingsPath()),
                 IniFormat::write({{"appSets", AppSetsText::write(sets)}, {"hasLaunched", true}}));
    }
};

QTEST_GUILESS_MAIN(TestSetsFile)
#include "tst_setsfile.moc"
