/*
 * Checks a settings store on real files in a temporary folder: what it writes against what
 * QSettings writes and reads, what it does when a file cannot be read or written, and how its lock
 * file keeps holders apart. A store works on two paths, one for settings and one for the
 * catalogue's cache, and the key decides which file a value goes to. A second store on the same
 * paths plays another process for reading and writing. Lock holds within one process add up,
 * however, so the lock tests bring in a separate FileLock, a QLockFile or a child process as the
 * rival holder.
 */
#include "FileSizeLimit.h"
#include "platform/files/FileLock.h"
#include "platform/linux/settings/IniFormat.h"
#include "platform/linux/settings/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>

namespace {
// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, since init() removes them. The file is flushed and closed when
// the helper returns, so a store built afterwards sees the whole text.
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
    // Shared by all tests of the run. Only its config and cache folders are cleared between them,
    // so a test that puts a file elsewhere in it must remove what an earlier row left.
    QTemporaryDir m_dir;
    QString settingsPath() const { return m_dir.filePath("config/vantorelle/vantorelle.conf"); }
    QString cachePath() const { return m_dir.filePath("cache/vantorelle/catalog.conf"); }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so a row starts without
    // settings, cache or lock file. The stores must therefore make their folders themselves.
    void init() {
        QDir(m_dir.filePath("config")).removeRecursively();
        QDir(m_dir.filePath("cache")).removeRecursively();
    }

    void valuesAreOnDiskWhenTheWriteReturns() {
        IniSettingsStore store(settingsPath(), cachePath());
        QVERIFY(store.setValue("appSets", QByteArray(R"([{"a":"\/x"}])")));
        QVERIFY(store.setValue("hasLaunched", true));
        // Another reader (another process) sees them at once.
        QSettings other(settingsPath(), QSettings::IniFormat);
        // The store that wrote is still alive here, so the value cannot have reached the file
        // through its destructor.
        QCOMPARE(other.value("appSets").toByteArray(), QByteArray(R"([{"a":"\/x"}])"));

        IniSettingsStore reopened(settingsPath(), cachePath());
        QCOMPARE(reopened.data("appSets"), std::optional<QByteArray>(R"([{"a":"\/x"}])"));
        QCOMPARE(reopened.boolValue("hasLaunched"), true);
    }

    void textIsNotDataAndNumbersConvert() {
        {
            // The inner scope matters: QSettings writes the file at the latest when it is
            // destroyed, and that must happen before the store is built.
            QSettings raw(settingsPath(), QSettings::IniFormat);
            raw.setValue("appSets", QStringLiteral("[]"));
            raw.setValue("hasLaunched", QStringLiteral("false"));
        }
        IniSettingsStore store(settingsPath(), cachePath());
        // The text [] lacks the byte array marker, so it does not count as data, while the text
        // "false" does convert to a flag.
        QVERIFY(!store.data("appSets"));
        QCOMPARE(store.boolValue("hasLaunched"), false);
        QVERIFY(store.setValue("apps_last_update_time", 1709647629.25));
        IniSettingsStore reopened(settingsPath(), cachePath());
        QCOMPARE(reopened.doubleValue("apps_last_update_time"), 1709647629.25);
        // A key that is not there reads as zero, so a caller cannot tell it from a stored 0 by
        // this method alone.
        QCOMPARE(reopened.doubleValue("missing"), 0.0);
    }

    // The caller never names a file: appSets ends up alone in the settings file, and the two
    // catalogue keys in the cache file. Removing a key has to find the right file the same way.
    void catalogueKeysLiveInTheCacheFile() {
        IniSettingsStore store(settingsPath(), cachePath());
        store.setValue("cached_installed_apps", QByteArray("[]"));
        store.setValue("apps_last_update_time", 5.0);
        store.setValue("appSets", QByteArray("[]"));
        QSettings settings(settingsPath(), QSettings::IniFormat);
        QSettings cache(cachePath(), QSettings::IniFormat);
        // Comparing the full key list shows not only that appSets is there but also that no
        // catalogue key leaked into this file.
        QCOMPARE(settings.allKeys(), QStringList{"appSets"});
        QCOMPARE(cache.allKeys().size(), 2);
        QVERIFY(store.remove("apps_last_update_time"));
        QVERIFY(!store.contains("apps_last_update_time"));
    }

    // Walks one key through its states: unset gives the registered true, a stored false wins over
    // it, and removing the stored value brings true back. The file must not hold the key at the
    // end, or the default would have been written out.
    void defaultsAreFallBacksNeverWritten() {
        IniSettingsStore store(settingsPath(), cachePath());
        store.registerDefaults({{"ShowInMenuBar", true}});
        QCOMPARE(store.boolValue("ShowInMenuBar"), true);
        store.setValue("ShowInMenuBar", false);
        QCOMPARE(store.boolValue("ShowInMenuBar"), false);
        store.remove("ShowInMenuBar");
        QCOMPARE(store.boolValue("ShowInMenuBar"), true);
        QSettings settings(settingsPath(), QSettings::IniFormat);
        QVERIFY(!settings.contains("ShowInMenuBar"));
    }

    void unreadableBytesAreKeptBesideTheSettings() {
        IniSettingsStore store(settingsPath(), cachePath());
        QVERIFY(store.keepCopy("appSets", "[{broken"));
        // A second copy for the same key, made right after the first, must get a name of its own
        // and not overwrite it.
        QVERIFY(store.keepCopy("appSets", "[{broken again"));
        const QDir folder = QFileInfo(settingsPath()).dir();
        const QStringList copies = folder.entryList({"appSets-unreadable-*.json"}, QDir::Files);
        QCOMPARE(copies.size(), 2);
        QFile first(folder.filePath(copies.first()));
        QVERIFY(first.open(QIODevice::ReadOnly));
        // Both texts begin with these bytes, so the check holds whichever copy sorts first.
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
        // Texts that are easily misread: one that looks like the byte array marker but must stay a
        // text, and ones with separators, outer spaces, quotes or a NUL. The control literal is
        // split in two so that the 1 is a character of its own and not part of the \x01 escape.
        QTest::newRow("texts") << QVariantMap{{"at", "@ByteArray(not data)"},
                                              {"comma", "a, b"},
                                              {"spaces", " padded "},
                                              {"quote", "say \"hi\"\\"},
                                              {"utf8", "Grüße ✓"},
                                              {"control", QString("a\x01"
                                                                  "1b\n")},
                                              {"empty", ""},
                                              {"nul", QString("a") + QChar(0) + "b"}};
        // The byte array is given its length, 6, because it begins with a NUL and would otherwise
        // end up empty. Its last two bytes are hex digits that follow an escaped byte.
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
        // Every hex digit after a \x escape is escaped too, each taking four bytes.
        const QByteArray digits = "0123456789abcdefABCDEF0123456789abcdef";
        // All 38 characters are hex digits, so behind the escaped é they take 38 times 4, or 152
        // bytes. A writer that reserved room for the plain length only would fall short here.
        QTest::newRow("hex digits after an escape")
            << QVariantMap{{"appSets", QByteArray("[\"Caf\xc3\xa9") + digits + "\"]"},
                           {"control", QString("\x01") + QString::fromLatin1(digits)}};
        // The counter is written in base 16 right behind the é, so each entry has a hex digit
        // after an escape; entry 26, for example, continues with 1a. At over 40,000 bytes the
        // value also takes whatever path the writer has for long values.
        QByteArray document = "[";
        for (int i = 0; document.size() < 40'000; ++i)
            document += "{\"name\":\"Caf\xc3\xa9" + QByteArray::number(i, 16) + "\"},";
        // Overwrites the last entry's trailing comma, which closes the list without a stray
        // separator.
        document.back() = ']';
        QTest::newRow("a long document") << QVariantMap{{"appSets", document}};
        // A group named General must stay apart from the keys without a group, which the format
        // itself puts under [General]. The last key needs escaping in its group name as well as in
        // its own.
        QTest::newRow("groups") << QVariantMap{{"top", 1},
                                               {"group/key", "v"},
                                               {"group/sub/key", "w"},
                                               {"General/x", "y"},
                                               {"odd key%/é", "z"}};
    }
    void writesTheFileAsQSettingsWritesIt() {
        // Users' files were written by QSettings: they must read the same both ways.
        QFETCH(QVariantMap, values);
        const QString theirs = m_dir.filePath("theirs.conf");
        // This file lies outside the folders init() clears. Left in place, the previous row's keys
        // would be merged into this row's file and the comparison would fail.
        QFile::remove(theirs);
        {
            QSettings settings(theirs, QSettings::IniFormat);
            for (auto it = values.begin(); it != values.end(); ++it)
                settings.setValue(it.key(), it.value());
        }
        IniSettingsStore store(settingsPath(), cachePath());
        // Every call is a complete write, so with several values the file is rewritten around
        // those already in it, and the final content must still match a file QSettings wrote in
        // one go.
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY(store.setValue(it.key(), it.value()));
        const QByteArray ours = contentOf(settingsPath());
        if (values.contains("bytes")) // QSettings cuts a byte array at its first NUL; we do not
            QCOMPARE(QSettings(settingsPath(), QSettings::IniFormat).value("bytes"),
                     values["bytes"]);
        else
            QCOMPARE(ours, contentOf(theirs));
        // A new store has to parse the file, so this checks the reading and not values the writing
        // store still remembers.
        IniSettingsStore reopened(settingsPath(), cachePath());
        for (auto it = values.begin(); it != values.end(); ++it) {
            // INI keeps numbers and flags as text.
            const int type = it.value().typeId();
            if (type == QMetaType::Bool || type == QMetaType::Double || type == QMetaType::Int)
                QCOMPARE(reopened.value(it.key()).toString(), it.value().toString());
            else if (type == QMetaType::QStringList) // one element reads back as a text
                QCOMPARE(reopened.value(it.key()).toStringList(), it.value().toStringList());
            else
                QCOMPARE(reopened.value(it.key()), it.value());
        }
    }

    // The expected text is the value as the file spells it, with its quotes and escapes still in
    // place. It is there even when the value does not count as data, so damaged content can still
    // be got at.
    void storedTextIsWhatTheFileSays_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isData");
        QTest::newRow("data") << QByteArray("[General]\nappSets=\"@ByteArray([{\\\"a\\\":1}])\"\n")
                              << QByteArray("\"@ByteArray([{\\\"a\\\":1}])\"") << true;
        // One changed letter in the marker makes this an ordinary text. The \xe9 must come back as
        // those four characters, not decoded to a byte.
        QTest::newRow("damaged marker")
            << QByteArray("[General]\nappSets=\"@ByteArrax([{\\\"n\\\":\\\"\\xe9\\\"}])"
                          "\"\nhasLaunched=true\n")
            << QByteArray("\"@ByteArrax([{\\\"n\\\":\\\"\\xe9\\\"}])\"") << false;
        QTest::newRow("no closing parenthesis")
            << QByteArray("[General]\nappSets=\"@ByteArray([]\"\n")
            << QByteArray("\"@ByteArray([]\"") << false;
        // There is no section header here, the comma does not split the value into a list, and the
        // text ends before the space and the comment that follow it.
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
        QCOMPARE(store.storedText("appSets"), std::optional(text));
        // An absent key gives no text at all, which differs from a key with an empty value.
        QVERIFY(!store.storedText("missing"));
    }

    // The sets' owner tells another process's save from its own by whether
    // the stored text is still the very array it kept (its address and size):
    // a long value's text is that array for as long as the file holds it, and
    // another one once the file holds anything else, even of the same size
    // while the kept one is still held. Read from the file or written here,
    // the next write spells the value as a fresh write does.
    void aLongValuesTextIsTheSameArrayUntilItChanges_data() {
        QTest::addColumn<bool>("readFromTheFile");
        QTest::newRow("written here") << false;
        QTest::newRow("read from the file") << true;
    }
    // Takes the array once, then lets the other store change the file in steps: nothing, one byte
    // of the long value, and a small value beside it. Only the second step may give a new array.
    // At the end the long value is edited here and the file compared with a write that had nothing
    // to reuse.
    void aLongValuesTextIsTheSameArrayUntilItChanges() {
        QFETCH(bool, readFromTheFile);
        QByteArray document;
        // Every entry holds an escaped byte followed by the letter a, which is itself a hex digit
        // and so must be escaped too. The literal is split there so that the compiler does not
        // read the a as part of \x01.
        for (int i = 0; document.size() < 40'000; ++i)
            document += "{\"name\":\"Set " + QByteArray::number(i) +
                        "\",\"n\":\"\xc3\xa9\x01"
                        "a\"},";
        IniSettingsStore other(settingsPath(), cachePath()); // another process
        IniSettingsStore store(settingsPath(), cachePath());
        // Taking the lock makes the store read the file again, which is how it learns of the other
        // store's writes. The attempt is a temporary, so the lock is given back at the end of the
        // statement and the other store can write next.
        const auto reread = [&store] { QVERIFY(store.tryLockForChanges().lock); };
        if (readFromTheFile) {
            QVERIFY(other.setValue("appSets", document));
            reread();
        } else {
            QVERIFY(store.setValue("appSets", document));
        }
        // Holding this copy keeps the array alive for the whole test, so a new array cannot turn
        // up at the same address and pass for the old one.
        const std::optional<QByteArray> kept = store.storedText("appSets");
        // Longer than the document because the quotes, the marker and the escapes are part of the
        // text.
        QVERIFY(kept && kept->size() > document.size());
        // Compares address and size, not content: copies of a QByteArray share their data, whereas
        // an equal text built anew would lie elsewhere.
        const auto isKept = [&kept](const std::optional<QByteArray>& text) {
            return text && text->constData() == kept->constData() && text->size() == kept->size();
        };
        QVERIFY(isKept(store.storedText("appSets")));
        reread(); // the same file
        QVERIFY(isKept(store.storedText("appSets")));

        QByteArray changed = document;
        // Byte 20,000 is the e of "Set 670": entries 0 to 99 take 2,890 bytes, the next 570 take
        // 30 each, and the e has offset 10 in its entry. Both e and X are spelt as one byte, so
        // the stored text keeps its size and only the address can give the change away.
        changed[20'000] = 'X';
        QVERIFY(other.setValue("appSets", changed));
        reread();
        const std::optional<QByteArray> stored = store.storedText("appSets");
        QVERIFY(!isKept(stored));
        QCOMPARE(stored->size(), kept->size());
        QCOMPARE(stored, other.storedText("appSets"));
        QCOMPARE(store.data("appSets"), std::optional(changed));
        // A change of the same size beside the long value is read too.
        QVERIFY(other.setValue("zeta", 1));
        reread();
        QVERIFY(other.setValue("zeta", 2));
        reread();
        QCOMPARE(store.value("zeta").toInt(), 2);
        QCOMPARE(store.storedText("appSets"), stored);

        // Puts ten bytes in the place of five, among them quotes and a control byte that need
        // escaping, so everything behind the edit shifts.
        changed.replace(30'000, 5, "\"Renamed\"\x02");
        QVERIFY(store.setValue("appSets", changed));
        // The other store's last zeta must be in the file as well: the write takes in what was
        // read and does not put back an older state.
        QCOMPARE(contentOf(settingsPath()), IniFormat::write({{"appSets", changed}, {"zeta", 2}}));
        QCOMPARE(IniSettingsStore(settingsPath(), cachePath()).data("appSets"),
                 std::optional(changed));
    }

    // In the file's place: never waited on, never replaced.
    void aFileThatCannotBeReadIsNeverReplaced_data() {
        // A plain open for reading would hang on a FIFO that has no writer, and a read of
        // /dev/zero never reaches an end. The test finishing at all is therefore part of the
        // result.
        QTest::addColumn<QString>("found");
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
    }
    void aFileThatCannotBeReadIsNeverReplaced() {
        QFETCH(QString, found);
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        if (found == "folder")
            QDir().mkpath(settingsPath());
        else if (found == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(settingsPath()).constData(), 0600), 0);
        else
            QVERIFY(QFile::link("/dev/zero", settingsPath()));
        const QFileInfo before(settingsPath());
        IniSettingsStore store(settingsPath(), cachePath());
        QVERIFY(store.readError("appSets").startsWith("cannot read " + settingsPath()));
        // A different key of the same file is refused too: a write has to carry over the values
        // already there, and these could not be read.
        QVERIFY(!store.setValue("hasLaunched", true));
        QVERIFY(store.lastWriteError().startsWith("cannot read " + settingsPath()));
        const QFileInfo after(settingsPath());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isFile(), before.isFile());
        QVERIFY(store.readError("cached_installed_apps").isEmpty()); // the other file is fine
        // The first call clears the folder row, the second the FIFO or the link itself, not what
        // it points to. Whichever does not fit changes nothing.
        QDir(settingsPath()).removeRecursively();
        QFile::remove(settingsPath());
    }

    void aFullDiskLeavesTheFileAsItWas_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("inCache");
        // The long rows replace 1,000 bytes by 4,000, far over the limit; the flag row shows that
        // a small addition fails just as cleanly.
        QTest::newRow("the sets") << "appSets" << QVariant(QByteArray(4000, 'x')) << false;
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
            // Four spare bytes are too few for any row: even the flag adds the line
            // hasLaunched=true, 17 bytes with its line end. The limit sits in a block of its own
            // so that it is gone before the checks below.
            const FileSizeLimit limit(before.size() + 4);
            written = store.setValue(key, value);
        }
        QVERIFY(!written);
        // Names the file that could not be written, so the cache row must report the cache path,
        // followed by the system's own reason.
        QVERIFY2(store.lastWriteError() == "cannot write " + path + ": File too large",
                 qPrintable(store.lastWriteError()));
        QCOMPARE(contentOf(path), before);
        // For the settings folder the count of one also shows that the lock file has been removed
        // after the failed write.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files).size(), 1); // no half-written file
    }

    void writesOfTwoProcessesAreBothKept() {
        IniSettingsStore first(settingsPath(), cachePath());
        IniSettingsStore second(settingsPath(), cachePath()); // read before first writes
        QVERIFY(first.setValue("appSets", QByteArray("[1]")));
        // This store was built when there was no appSets. Had it written only what it knew, the
        // first store's value would be lost, so the write must read the file again before it
        // changes it.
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
        // Holds within one process count up: a change inside a held command never waits.
        LockAttempt nested = second.tryLockForChanges();
        // The second store gets the lock although the first still has it, which brings the count
        // to two, and its write inside that hold goes through.
        QVERIFY(nested.lock);
        QVERIFY(second.setValue("appSets", QByteArray("[2]")));
        const QString lockPath = m_dir.filePath("config/vantorelle/vantorelle.lock");
        // The first line of the lock file is the holder's PID; the error of a refused attempt is
        // expected to name the holder.
        QCOMPARE(contentOf(lockPath).split('\n').first(),
                 QByteArray::number(QCoreApplication::applicationPid()));
        // A hold of its own, as another process has, waits.
        FileLock other(lockPath, FileLock::Sharing::exclusive);
        QString error;
        QCOMPARE(other.tryLock(error), FileLock::Result::busy);
        QVERIFY2(error.contains("is locked by process"), qPrintable(error));
        // One of two holds is released, so the file must still exist; only the second release
        // below brings the count to zero and removes it.
        held.lock.reset();
        QVERIFY(QFileInfo::exists(lockPath));
        nested.lock.reset();
        QVERIFY(!QFileInfo::exists(lockPath)); // deleted on release
        QCOMPARE(other.tryLock(error), FileLock::Result::held);
        // With the lock in the separate FileLock's hands the store is refused, although both are
        // in the same process.
        QVERIFY(!first.tryLockForChanges().lock);
        other.unlock();
        QVERIFY(first.tryLockForChanges().lock);
        // The first store never wrote this value. It sees the second store's write because taking
        // the lock read the file again.
        QCOMPARE(first.data("appSets"), std::optional<QByteArray>("[2]"));
    }

    // What may be found in the lock's place: only a live holder is waited for.
    void aLockThatIsNotLiveNeverBlocks_data() {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("outcome"); // taken, busy, or a word of the error
        // In this row and the next two nobody holds a kernel lock on the file, so whatever its
        // text says must not keep the store out.
        QTest::newRow("empty") << "empty"
                               << "taken";
        QTest::newRow("other host") << "other host"
                                    << "taken";
        QTest::newRow("dead process") << "dead process"
                                      << "taken";
        QTest::newRow("live holder elsewhere") << "live holder"
                                               << "busy";
        QTest::newRow("symbolic link") << "symlink"
                                       << "symbolic link";
        QTest::newRow("dangling link") << "dangling symlink"
                                       << "symbolic link";
        QTest::newRow("folder") << "folder"
                                << "folder";
        QTest::newRow("FIFO") << "fifo"
                              << "not a regular file";
    }

    void aLockThatIsNotLiveNeverBlocks() {
        QFETCH(QString, planted);
        QFETCH(QString, outcome);
        const QString lockPath = m_dir.filePath("config/vantorelle/vantorelle.lock");
        const QString target = m_dir.filePath("target");
        // The target lies outside the folders init() clears. It is written anew for each row, so
        // that its content can show whether anything was written through a link.
        QFile::remove(target);
        writeText(target, "kept\n");
        QDir().mkpath(QFileInfo(lockPath).absolutePath());
        QProcess holder;
        QByteArray holderPid;
        if (planted == "empty") {
            writeText(lockPath, "");
        } else if (planted == "other host") {
            // The PID is that of this running process, so a check of the PID alone would call the
            // holder live; the host name is what differs.
            writeText(lockPath, QByteArray::number(QCoreApplication::applicationPid()) +
                                    "\nvantorelle\nelsewhere.example\n");
        } else if (planted == "dead process") {
            QProcess gone;
            gone.start("true", {});
            QVERIFY(gone.waitForStarted());
            // The PID is read while the process is known, then the process is waited for, so that
            // the number belongs to one that has ended.
            const QByteArray deadPid = QByteArray::number(gone.processId());
            QVERIFY(gone.waitForFinished());
            writeText(lockPath,
                      deadPid + "\nvantorelle\n" + QSysInfo::machineHostName().toUtf8() + '\n');
        } else if (planted == "live holder") {
            // flock(1) holds the lock (its command does not), and the shell
            // inside names itself in the file.
            holder.start("flock", {"-o", lockPath, "sh", "-c",
                                   "echo $$ > \"$0\"; echo $$; exec sleep 60", lockPath});
            if (!holder.waitForStarted())
                QSKIP("flock(1) is not installed");
            // The shell writes its PID to the file before it prints it. Once output arrives, the
            // lock is held and the file names the holder, so the attempt below cannot come too
            // early.
            QVERIFY(holder.waitForReadyRead(10000));
            // This is the shell's PID, which sleep keeps because of the exec, and not that of
            // flock, which holder itself stands for.
            holderPid = holder.readAllStandardOutput().trimmed();
        } else if (planted == "symlink") {
            QVERIFY(QFile::link(target, lockPath));
        } else if (planted == "dangling symlink") {
            QVERIFY(QFile::link(m_dir.filePath("nowhere"), lockPath));
        } else if (planted == "folder") {
            QVERIFY(QDir().mkpath(lockPath));
        } else if (planted == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
        }

        IniSettingsStore store(settingsPath(), cachePath());
        LockAttempt attempt = store.tryLockForChanges();
        if (outcome == "taken") {
            QVERIFY2(attempt.lock, qPrintable(attempt.error));
            QVERIFY(store.setValue("appSets", QByteArray("[3]")));
            // The planted text must have been replaced by this process's PID, or others would be
            // told of the wrong holder.
            QCOMPARE(contentOf(lockPath).split('\n').first(),
                     QByteArray::number(QCoreApplication::applicationPid()));
            attempt.lock.reset();
            QVERIFY(!QFileInfo::exists(lockPath));
        } else if (outcome == "busy") {
            QVERIFY(!attempt.lock);
            QVERIFY(attempt.busy);
            const QString expected = "is locked by process " + QString::fromUtf8(holderPid);
            QVERIFY2(attempt.error.contains(expected), qPrintable(attempt.error));
            // The kernel drops the lock of a killed holder: no wait, no stale file to clear.
            holder.kill();
            // Only flock has been killed so far, and with it the lock is gone. The sleep is a
            // process of its own and would run on for up to a minute, so it is ended by its PID
            // next.
            QVERIFY(holder.waitForFinished());
            ::kill(pid_t(holderPid.toLongLong()), SIGKILL);
            QVERIFY(store.tryLockForChanges().lock);
        } else {
            QVERIFY(!attempt.lock);
            QVERIFY(!attempt.busy); // said at once, never waited for
            // The message has to say both what was found and where, so that a user can go and
            // remove it.
            QVERIFY2(attempt.error.contains(outcome) && attempt.error.contains(lockPath),
                     qPrintable(attempt.error));
            // A write needs the lock, so it fails for the same reason and passes that reason on as
            // its own error.
            QVERIFY(!store.setValue("appSets", QByteArray("[3]")));
            QVERIFY2(store.lastWriteError().contains(outcome), qPrintable(store.lastWriteError()));
            QCOMPARE(contentOf(target), QByteArray("kept\n")); // nothing written through the link
            const QFileInfo left(lockPath);
            QVERIFY(left.isSymLink() || left.isDir() || !left.isFile()); // left as it was
        }
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
        // Clears a file, a link or a FIFO; the folder row needs the rmdir that follows.
        QFile::remove(lockPath);
        QDir().rmdir(lockPath);
    }

    // A window of the previous version, which held the lock with QLockFile, and this one exclude
    // each other.
    void aQLockFileHolderAndThisLockExcludeEachOther() {
        const QString lockPath = m_dir.filePath("config/vantorelle/vantorelle.lock");
        QDir().mkpath(QFileInfo(lockPath).absolutePath());
        IniSettingsStore store(settingsPath(), cachePath());
        {
            QLockFile previous(lockPath);
            // A timeout of zero makes a single attempt, so the test does not wait on a lock it
            // expects to be taken or refused.
            QVERIFY(previous.tryLock(0));
            const LockAttempt refused = store.tryLockForChanges();
            QVERIFY(!refused.lock);
            QVERIFY(refused.busy);
        }
        // Works because the QLockFile above released its hold when its block ended.
        LockAttempt held = store.tryLockForChanges();
        QVERIFY(held.lock);
        QLockFile previous(lockPath);
        // Zero turns off judging a lock by its age, so the refusal does not depend on how old the
        // file looks.
        previous.setStaleLockTime(0);
        QVERIFY(!previous.tryLock(0));
    }

    void failedWriteIsReported() {
        // A folder that cannot be made (a file is in the way) fails even for root.
        QTemporaryDir dir;
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Both files would need a folder where the plain file blocker stands, so neither can be
        // created.
        IniSettingsStore store(dir.filePath("blocker/vantorelle.conf"),
                               dir.filePath("blocker/catalog.conf"));
        QVERIFY(!store.setValue("appSets", QByteArray("[]")));
        // Names the settings file and not catalog.conf, since appSets belongs to the former.
        QVERIFY(store.lastWriteError().contains("vantorelle.conf"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestIniSettingsStore)
#include "tst_inisettingsstore.moc"
