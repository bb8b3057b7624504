/*
 * Checks a settings store that spreads its keys over two INI files, the catalogue's keys in a
 * cache file and the others in the settings file. Many tests write through one store and then look
 * through a second store, a QSettings or the raw bytes, so that they see what is on disk and not
 * what the first store holds in memory. The cases cover the exact file format, writes that fail,
 * and several stores working on the same files under a lock. Both folders are emptied before each
 * test, as the paths are shared.
 */
#include "FileSizeLimit.h"
#include "platform/linux/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file that cannot be opened gives an empty array, just like an empty file.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes as they are, past both QSettings and the store, for contents that neither would
// produce. A failed QVERIFY returns from this function alone, so the calling test runs on.
void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}
} // namespace

class TestIniSettingsStore : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString settingsPath() const { return m_dir.filePath("config/vantorelle/vantorelle.conf"); }
    QString cachePath() const { return m_dir.filePath("cache/vantorelle/catalog.conf"); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a row never
    // meets the files of the one before. The folders are gone afterwards, and the store's first
    // write has to make them.
    void init() {
        QDir(m_dir.filePath("config")).removeRecursively();
        QDir(m_dir.filePath("cache")).removeRecursively();
    }

    void valuesAreOnDiskWhenTheWriteReturns() {
        IniSettingsStore store(settingsPath(), cachePath());
        // The backslash before the slash is part of the JSON text. INI files use backslashes for
        // their own escapes, so it must be escaped and read back unchanged.
        QVERIFY(store.setValue("appSets", QByteArray(R"([{"a":"\/x"}])")));
        QVERIFY(store.setValue("hasLaunched", true));
        // Another reader (another process) sees them at once.
        QSettings other(settingsPath(), QSettings::IniFormat);
        QCOMPARE(other.value("appSets").toByteArray(), QByteArray(R"([{"a":"\/x"}])"));

        // Opened after the writes, so its values can come from the files alone.
        IniSettingsStore reopened(settingsPath(), cachePath());
        QCOMPARE(reopened.data("appSets"), std::optional<QByteArray>(R"([{"a":"\/x"}])"));
        QCOMPARE(reopened.boolValue("hasLaunched"), true);
    }

    void textIsNotDataAndNumbersConvert() {
        {
            // The block ends before the store opens, because QSettings writes its changes at the
            // latest when it is destroyed.
            QSettings raw(settingsPath(), QSettings::IniFormat);
            raw.setValue("appSets", QStringLiteral("[]"));
            raw.setValue("hasLaunched", QStringLiteral("false"));
        }
        IniSettingsStore store(settingsPath(), cachePath());
        // data() gives byte arrays alone: the same characters stored as a text count as no data.
        QVERIFY(!store.data("appSets"));
        QCOMPARE(store.boolValue("hasLaunched"), false);
        // The quarter is exact in binary, so the comparison after the round trip needs no
        // tolerance.
        QVERIFY(store.setValue("apps_last_update_time", 1709647629.25));
        IniSettingsStore reopened(settingsPath(), cachePath());
        QCOMPARE(reopened.doubleValue("apps_last_update_time"), 1709647629.25);
        QCOMPARE(reopened.doubleValue("missing"), 0.0);
    }

    void catalogueKeysLiveInTheCacheFile() {
        IniSettingsStore store(settingsPath(), cachePath());
        store.setValue("cached_installed_apps", QByteArray("[]"));
        store.setValue("apps_last_update_time", 5.0);
        store.setValue("appSets", QByteArray("[]"));
        QSettings settings(settingsPath(), QSettings::IniFormat);
        QSettings cache(cachePath(), QSettings::IniFormat);
        // Comparing the full key list also proves that neither catalogue key went to the settings
        // file.
        QCOMPARE(settings.allKeys(), QStringList{"appSets"});
        QCOMPARE(cache.allKeys().size(), 2);
        // Removal has to pick the file by the key as well, since this one is in the cache.
        QVERIFY(store.remove("apps_last_update_time"));
        QVERIFY(!store.contains("apps_last_update_time"));
    }

    void defaultsAreFallBacksNeverWritten() {
        IniSettingsStore store(settingsPath(), cachePath());
        store.registerDefaults({{"ShowInMenuBar", true}});
        QCOMPARE(store.boolValue("ShowInMenuBar"), true);
        // A stored false must win over the default true: the default is for a missing key, not for
        // a false value.
        store.setValue("ShowInMenuBar", false);
        QCOMPARE(store.boolValue("ShowInMenuBar"), false);
        store.remove("ShowInMenuBar");
        QCOMPARE(store.boolValue("ShowInMenuBar"), true);
        // After the removal nothing is left in the file. The true read above came from the
        // registered default, which is held in memory.
        QSettings settings(settingsPath(), QSettings::IniFormat);
        QVERIFY(!settings.contains("ShowInMenuBar"));
    }

    void unreadableBytesAreKeptBesideTheSettings() {
        IniSettingsStore store(settingsPath(), cachePath());
        QVERIFY(store.keepCopy("appSets", "[{broken"));
        // A second copy under the same key needs a name of its own, or it would overwrite the
        // first.
        QVERIFY(store.keepCopy("appSets", "[{broken again"));
        const QDir folder = QFileInfo(settingsPath()).dir();
        const QStringList copies = folder.entryList({"appSets-unreadable-*.json"}, QDir::Files);
        QCOMPARE(copies.size(), 2);
        QFile first(folder.filePath(copies.first()));
        QVERIFY(first.open(QIODevice::ReadOnly));
        // Both copies begin this way, so it does not matter which of them sorts first.
        QVERIFY(first.readAll().startsWith("[{broken"));
    }

    void writesTheFileAsQSettingsWritesIt_data() {
        QTest::addColumn<QVariantMap>("values");
        QTest::newRow("the program's own keys")
            << QVariantMap{{"appSets", QByteArray(R"([{"a":"\/x","n":"Caf\u00e9 é","t":"\t"}])")},
                           {"hasLaunched", true},
                           {"ShowInMenuBar", false},
                           {"seconds", 1709647629.25},
                           {"whole_seconds", 1766400000.0}};
        // The first text looks like the marker of a byte array and must still read back as text.
        // In "control" the C++ literal is split so that \x01 does not swallow the "1b" after it.
        // The file has the same trouble: a hex digit right after a hex escape must be escaped too,
        // or a reader takes it as part of the number.
        QTest::newRow("texts") << QVariantMap{{"at", "@ByteArray(not data)"},
                                              {"comma", "a, b"},
                                              {"spaces", " padded "},
                                              {"quote", "say \"hi\"\\"},
                                              {"utf8", "Grüße ✓"},
                                              {"control", QString("a\x01"
                                                                  "1b\n")},
                                              {"empty", ""},
                                              {"nul", QString("a") + QChar(0) + "b"}};
        // The bytes are 00 7F 80 FF and the letters a and 1, six in all. The length is given
        // because the array begins with a NUL, at which a C string would end.
        QTest::newRow("lists and others")
            << QVariantMap{{"list", QStringList{"one", "two, three"}},
                           {"empty list", QStringList{}},
                           {"one", QStringList{"single"}},
                           {"rect", QRect(1, 2, 3, 4)},
                           {"point", QPoint(5, 6)},
                           {"number", 42},
                           {"when", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC)},
                           {"bytes", QByteArray("\x00\x7f\x80\xff"
                                                "a1",
                                                6)}};
        // A key's first part names its section, and keys without one go under [General]. A group
        // that is itself called General must therefore be written differently from that section,
        // and characters such as a blank, % or é in a key need encoding.
        QTest::newRow("groups") << QVariantMap{{"top", 1},
                                               {"group/key", "v"},
                                               {"group/sub/key", "w"},
                                               {"General/x", "y"},
                                               {"odd key%/é", "z"}};
    }
    void writesTheFileAsQSettingsWritesIt() {
        // Users' files were written by QSettings: they must read the same both ways.
        QFETCH(QVariantMap, values);
        // Lies outside the two folders that init() empties, so the file of the previous row has to
        // be removed here.
        const QString theirs = m_dir.filePath("theirs.conf");
        QFile::remove(theirs);
        {
            QSettings settings(theirs, QSettings::IniFormat);
            for (auto it = values.begin(); it != values.end(); ++it)
                settings.setValue(it.key(), it.value());
        }
        IniSettingsStore store(settingsPath(), cachePath());
        // The map is sorted by key, so both files are filled in the same order, which a comparison
        // byte for byte relies on.
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY(store.setValue(it.key(), it.value()));
        const QByteArray ours = contentOf(settingsPath());
        if (values.contains("bytes")) // QSettings cuts a byte array at its first NUL; we do not
            QCOMPARE(QSettings(settingsPath(), QSettings::IniFormat).value("bytes"),
                     values["bytes"]);
        else
            QCOMPARE(ours, contentOf(theirs));
        IniSettingsStore reopened(settingsPath(), cachePath());
        for (auto it = values.begin(); it != values.end(); ++it) {
            // INI keeps numbers and flags as text.
            const int type = it.value().typeId();
            // A flag saved as true comes back as the text "true", so both sides are compared as
            // texts.
            if (type == QMetaType::Bool || type == QMetaType::Double || type == QMetaType::Int)
                QCOMPARE(reopened.value(it.key()).toString(), it.value().toString());
            else if (type == QMetaType::QStringList) // one element reads back as a text
                QCOMPARE(reopened.value(it.key()).toStringList(), it.value().toStringList());
            else
                QCOMPARE(reopened.value(it.key()), it.value());
        }
    }

    void storedTextIsWhatTheFileSays_data() {
        // "file" is the whole file, "text" the value exactly as it stands there, with its quotes
        // and escapes undecoded.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isData");
        QTest::newRow("data") << QByteArray("[General]\nappSets=\"@ByteArray([{\\\"a\\\":1}])\"\n")
                              << QByteArray("\"@ByteArray([{\\\"a\\\":1}])\"") << true;
        // One letter of the marker is wrong, so it is no data, but the text must still be
        // available for rescue. \xe9 stays the four characters that the file holds and is not
        // turned into a byte.
        QTest::newRow("damaged marker")
            << QByteArray("[General]\nappSets=\"@ByteArrax([{\\\"n\\\":\\\"\\xe9\\\"}])"
                          "\"\nhasLaunched=true\n")
            << QByteArray("\"@ByteArrax([{\\\"n\\\":\\\"\\xe9\\\"}])\"") << false;
        QTest::newRow("no closing parenthesis")
            << QByteArray("[General]\nappSets=\"@ByteArray([]\"\n")
            << QByteArray("\"@ByteArray([]\"") << false;
        // The keys stand before any section header and are still found. The commas stay in the
        // text, while the blank and the note after the semicolon do not.
        QTest::newRow("plain JSON")
            << QByteArray("hasLaunched=true\nappSets=[{\"a\":1}, {\"b\":2}] ; note\n")
            << QByteArray("[{\"a\":1}, {\"b\":2}]") << false;
        QTest::newRow("invalid") << QByteArray("[General]\nappSets=@Invalid()\n")
                                 << QByteArray("@Invalid()") << false;
    }
    void storedTextIsWhatTheFileSays() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, text);
        QFETCH(bool, isData);
        writeText(settingsPath(), file);
        const IniSettingsStore store(settingsPath(), cachePath());
        QCOMPARE(store.data("appSets").has_value(), isData);
        // The raw text is given whether or not the value is usable as data; a missing key alone
        // gives none.
        QCOMPARE(store.storedText("appSets"), std::optional(text));
        QVERIFY(!store.storedText("missing"));
    }

    void aFileThatCannotBeReadIsNeverReplaced() {
        // A folder cannot be opened as a file even by root, so the reading fails for any user.
        QDir().mkpath(settingsPath()); // a folder where the file should be
        IniSettingsStore store(settingsPath(), cachePath());
        QVERIFY(store.readError("appSets").startsWith("cannot read " + settingsPath()));
        // Writing would put a new file in place of contents the store never saw, so the write is
        // refused and reports the reading's error.
        QVERIFY(!store.setValue("hasLaunched", true));
        QVERIFY(store.lastWriteError().startsWith("cannot read " + settingsPath()));
        QVERIFY(QFileInfo(settingsPath()).isDir());
        // Errors are kept for each file, and the key picks the file.
        QVERIFY(store.readError("cached_installed_apps").isEmpty()); // the other file is fine
        QDir(settingsPath()).removeRecursively();
    }

    void aFullDiskLeavesTheFileAsItWas_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("inCache");
        QTest::newRow("the sets") << "appSets" << QVariant(QByteArray(4000, 'x')) << false;
        // The new line "hasLaunched=true" takes 17 bytes with its newline, more than the 4 that
        // the limit leaves. The other rows replace 1000 bytes by 4000.
        QTest::newRow("a flag") << "hasLaunched" << QVariant(true) << false;
        QTest::newRow("the catalogue")
            << "cached_installed_apps" << QVariant(QByteArray(4000, 'y')) << true;
    }
    void aFullDiskLeavesTheFileAsItWas() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, inCache);
        IniSettingsStore store(settingsPath(), cachePath());
        // Large enough that the lock file still fits under the limit.
        QVERIFY(store.setValue("appSets", QByteArray(1000, 'a')));
        QVERIFY(store.setValue("cached_installed_apps", QByteArray(1000, 'c')));
        const QString path = inCache ? cachePath() : settingsPath();
        const QByteArray before = contentOf(path);
        bool written = true;
        {
            // Four bytes above the present size: the old contents would fit, the new ones do not.
            const FileSizeLimit limit(before.size() + 4);
            written = store.setValue(key, value);
        }
        // Checked after the block, so that a failure's report is not itself written under the
        // limit.
        QVERIFY(!written);
        QVERIFY2(store.lastWriteError() == "cannot write " + path + ": File too large",
                 qPrintable(store.lastWriteError()));
        QCOMPARE(contentOf(path), before);
        // One file also means that the lock file is gone again after the failed write.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files).size(), 1); // no half-written file
    }

    void writesOfTwoProcessesAreBothKept() {
        IniSettingsStore first(settingsPath(), cachePath());
        IniSettingsStore second(settingsPath(), cachePath()); // read before first writes
        QVERIFY(first.setValue("appSets", QByteArray("[1]")));
        // This store last read the file when it held no sets. It has to take in the file's present
        // contents before writing, or the sets of the first store would be lost.
        QVERIFY(second.setValue("hasLaunched", true));
        IniSettingsStore reopened(settingsPath(), cachePath());
        QCOMPARE(reopened.data("appSets"), std::optional<QByteArray>("[1]"));
        QCOMPARE(reopened.boolValue("hasLaunched"), true);
    }

    void theChangeLockKeepsOtherProcessesWaiting() {
        IniSettingsStore first(settingsPath(), cachePath());
        IniSettingsStore second(settingsPath(), cachePath());
        LockAttempt held = first.tryLockForChanges();
        QVERIFY(held.lock);
        // This inner hold ends with the statement. The refusal below shows that releasing it does
        // not release the outer one.
        QVERIFY(first.tryLockForChanges().lock); // nested holds are one lock
        // Both stores live in this one process, yet they count as different holders: the lock
        // belongs to the store, not to the process.
        const LockAttempt refused = second.tryLockForChanges();
        QVERIFY(!refused.lock);
        QVERIFY(refused.busy);
        QVERIFY2(refused.error.contains("is locked by process"), qPrintable(refused.error));
        // The holder can write while it has the lock, so setValue must not wait for it.
        QVERIFY(first.setValue("appSets", QByteArray("[2]")));
        held.lock.reset();
        const LockAttempt taken = second.tryLockForChanges();
        QVERIFY(taken.lock);
        QCOMPARE(second.data("appSets"), std::optional<QByteArray>("[2]")); // read again
        QVERIFY(QFileInfo::exists(m_dir.filePath("config/vantorelle/vantorelle.lock")));
    }

    void aLockLeftByADeadProcessIsTakenOver() {
        const QString lockPath = m_dir.filePath("config/vantorelle/vantorelle.lock");
        QDir().mkpath(QFileInfo(lockPath).absolutePath());
        QByteArray info;
        {
            // A real lock file serves as the model, so the test need not know the format beyond
            // its first line, the process ID. It is read while the lock is held, because releasing
            // the lock deletes the file.
            QLockFile mine(m_dir.filePath("model.lock"));
            QVERIFY(mine.lock());
            info = contentOf(m_dir.filePath("model.lock"));
        }
        QProcess gone;
        gone.start("true", {});
        QVERIFY(gone.waitForStarted());
        // Taken while the process is known to QProcess, as processId() gives 0 once it has
        // finished. After waitForFinished the number belongs to no running process.
        const QByteArray deadPid = QByteArray::number(gone.processId());
        QVERIFY(gone.waitForFinished());
        // Swaps the first line and keeps the rest from the newline on: "812\nrest" becomes
        // "900\nrest" if 900 is the dead process. The rest still describes this host, where the
        // process ID can be checked.
        writeText(lockPath, deadPid + info.mid(info.indexOf('\n')));
        IniSettingsStore store(settingsPath(), cachePath());
        QVERIFY(store.tryLockForChanges().lock);
    }

    void failedWriteIsReported() {
        // A folder that cannot be made (a file is in the way) fails even for root.
        QTemporaryDir dir;
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Both paths lead through the plain file as if it were a folder, so their parent folder
        // can neither exist nor be made.
        IniSettingsStore store(dir.filePath("blocker/vantorelle.conf"),
                               dir.filePath("blocker/catalog.conf"));
        QVERIFY(!store.setValue("appSets", QByteArray("[]")));
        // The error names the settings file, where "appSets" belongs, and not the catalogue.
        QVERIFY(store.lastWriteError().contains("vantorelle.conf"));
    }
};

// INI files, locks and child processes need no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestIniSettingsStore)
#include "tst_inisettingsstore.moc"
