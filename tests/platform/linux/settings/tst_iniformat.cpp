// The plain reading of settings files must give exactly what QSettings gives
// for every file it accepts, and accept the files this program writes.
#include "QSettingsReading.h"
#include "RandomText.h"
#include "platform/linux/settings/IniEscapedValues.h"
#include "platform/linux/settings/IniFormat.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Values as the program stores them: texts, byte arrays (JSON documents with
// any bytes), numbers and flags, under keys with and without groups.
QVariantMap randomValues(QRandomGenerator& random) {
    static const QStringList alphabet =
        QStringLiteral("aZ09 _-.,;=\"\\@()[]/%\t\n\r\x01\x7f\u00e9\u2713x")
            .split(QString(), Qt::SkipEmptyParts);
    static const QStringList keys{"appSets",   "hasLaunched", "apps_last_update_time",
                                  "group/key", "General/x",   "odd key",
                                  "a.b-c_d"};
    QVariantMap values;
    const int count = 1 + int(random.bounded(4));
    for (int i = 0; i < count; ++i) {
        const QString key = keys.at(int(random.bounded(qsizetype(keys.size()))));
        switch (random.bounded(6)) {
        case 0:
            values.insert(key, randomText(random, alphabet, 12));
            break;
        case 1: {
            QByteArray bytes;
            const int length = int(random.bounded(24));
            for (int j = 0; j < length; ++j)
                bytes += char(random.bounded(256));
            values.insert(key, bytes);
            break;
        }
        case 2:
            values.insert(key, randomText(random, alphabet, 16).toUtf8());
            break;
        case 3:
            values.insert(key, random.bounded(2) == 0);
            break;
        case 4:
            values.insert(key, random.bounded(1e10) - 5e9);
            break;
        default:
            values.insert(key, QString::number(random.bounded(1000)));
        }
    }
    return values;
}
} // namespace

class TestIniFormat : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    void compareWithQSettings(const QByteArray& text, const std::optional<QVariantMap>& plain) {
        if (!plain)
            return;
        const QVariantMap theirs = readByQSettings(m_dir.path(), text);
        if (*plain == theirs)
            return;
        // Name the first difference: the values may be long.
        for (auto it = theirs.begin(); it != theirs.end(); ++it)
            QCOMPARE(plain->value(it.key()), it.value());
        QCOMPARE(plain->keys(), theirs.keys());
    }

private Q_SLOTS:
    void readsWhatQSettingsReads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("the program's settings")
            << QByteArray(
                   "[General]\nShowInMenuBar=false\nappSets=\"@ByteArray([{\\\"n\\\":"
                   "\\\"Caf\\xc3\\xa9\\\",\\\"u\\\":\\\"a\\\\/b\\\"}])\"\nhasLaunched=true\n")
            << true;
        QTest::newRow("the catalogue's cache")
            << QByteArray("[General]\napps_last_update_time=1797954006.193\n"
                          "cached_installed_apps=\"@ByteArray([])\"\n")
            << true;
        QTest::newRow("keys before any section, groups")
            << QByteArray("top=1\n\n[group]\nkey=v\n\n[General]\nx=y\n") << true;
        QTest::newRow("quoted text") << QByteArray("a=\"x, y; z = w\"\nb=\"\"\nc=\n") << true;
        QTest::newRow("a byte after an escape")
            << QByteArray("a=\"@ByteArray(\\x1\\x80g)\"\n") << true;
        QTest::newRow("an unquoted byte array")
            << QByteArray("a=@ByteArray([\\\"\\\\x\\xff])\n") << true;
        QTest::newRow("no final line end") << QByteArray("[General]\na=b") << true;
        QTest::newRow("a list") << QByteArray("a=one, two\n") << false;
        QTest::newRow("spaces") << QByteArray("a = b\n") << false;
        QTest::newRow("a comment") << QByteArray("a=b ; note\n") << false;
        QTest::newRow("Windows line ends") << QByteArray("[General]\r\na=b\r\n") << false;
        QTest::newRow("an escaped key") << QByteArray("odd%20key=v\n") << false;
        QTest::newRow("a variant") << QByteArray("r=@Rect(1 2 3 4)\n") << false;
        QTest::newRow("a quoted marker") << QByteArray("a=\"@Invalid()\"\n") << false;
        QTest::newRow("an unclosed marker") << QByteArray("a=\"@ByteArray(x\"\n") << false;
        QTest::newRow("a line escape") << QByteArray("a=\"x\\ny\"\n") << false;
        QTest::newRow("a long escape") << QByteArray("a=\"@ByteArray(\\x123)\"\n") << false;
        QTest::newRow("UTF-8 text") << QByteArray("a=Gr\xc3\xbc\xc3\x9f"
                                                  "e\n")
                                    << false;
        QTest::newRow("a repeated key") << QByteArray("a=1\na=2\n") << false;
        QTest::newRow("%General") << QByteArray("[%General]\na=1\n") << false;
        QTest::newRow("an unclosed section") << QByteArray("[group\na=1\n") << false;
        QTest::newRow("an unclosed quote") << QByteArray("a=\"x\n") << false;
        QTest::newRow("no key") << QByteArray("=x\n") << false;
    }
    void readsWhatQSettingsReads() {
        QFETCH(QByteArray, text);
        QFETCH(bool, plain);
        const std::optional<QVariantMap> values = IniFormat::readPlain(text);
        QCOMPARE(values.has_value(), plain);
        compareWithQSettings(text, values);
    }

    void readsWhatItWrites() {
        // Every file, whole or cut short or with one byte changed, reads as
        // QSettings has it, and most written files are plain.
        QRandomGenerator random(2026);
        int plainFiles = 0;
        for (int i = 0; i < 1500; ++i) {
            const QVariantMap values = randomValues(random);
            QHash<QString, QByteArray> rawValues;
            const QByteArray text = IniFormat::write(values, &rawValues);
            // The writer tells each top-level value as it spelt it.
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (!it.key().contains(u'/'))
                    QCOMPARE(std::optional(rawValues.value(it.key())),
                             IniFormat::rawValue(text, it.key()));
            }
            QHash<QString, IniFormat::Spelling> spelt;
            const std::optional<QVariantMap> plain = IniFormat::readPlain(text, &spelt);
            plainFiles += plain ? 1 : 0;
            // So does the plain reading, for the file it reads.
            for (auto it = spelt.cbegin(); plain && it != spelt.cend(); ++it)
                QCOMPARE(std::optional(it->text.toByteArray()),
                         IniFormat::rawValue(text, it.key()));
            if (plain)
                QCOMPARE(spelt.size(), rawValues.size());
            compareWithQSettings(text, plain);

            QByteArray changed = text;
            changed[int(random.bounded(qsizetype(changed.size())))] =
                "\"\\x,;= @\n1"[random.bounded(10)];
            compareWithQSettings(changed, IniFormat::readPlain(changed));
            const QByteArray cut = text.left(int(random.bounded(qsizetype(text.size()))));
            compareWithQSettings(cut, IniFormat::readPlain(cut));
        }
        QVERIFY(plainFiles > 300);
    }

    void spellsAChangedValueAsAFreshWrite_data() {
        QTest::addColumn<bool>("readBack");
        QTest::newRow("from its own writes") << false;
        // A NUL is escaped as the plain reading does not read.
        QTest::newRow("read back from the file now and then") << true;
    }
    void spellsAChangedValueAsAFreshWrite() {
        // A long value changed again and again, in one place or a few, at its
        // ends, across the kept marks, by bytes that are escaped, by hex digits
        // after them and by separators that quote it, and spelt from its last
        // write or from the file as the plain reading found it: each write is
        // what a writer that kept nothing gives.
        QFETCH(bool, readBack);
        QRandomGenerator random(19);
        const QByteArray pieces[] = {"{\"n\":\"Set\"},",
                                     "\xc3\xa9",
                                     "0a9F",
                                     "\x01",
                                     "\\\"",
                                     QByteArray(readBack ? "\x02" : QByteArray(1, '\0')),
                                     ",",
                                     "x",
                                     QByteArray(5000, 'b')};
        const auto piece = [&] { return pieces[random.bounded(int(std::size(pieces)))]; };
        QByteArray value;
        while (value.size() < 60'000)
            value += piece();
        IniEscapedValues spelt;
        for (int round = 0; round < 300; ++round) {
            while (value.size() < 30'000) // long enough to be kept
                value.insert(random.bounded(value.size() + 1), piece());
            for (int edit = int(random.bounded(3)); edit >= 0; --edit) {
                const qsizetype at = random.bounded(value.size() + 1);
                const qsizetype cut = std::min<qsizetype>(random.bounded(6000), value.size() - at);
                value.replace(at, round % 7 == 0 ? 0 : cut, random.bounded(4) == 0 ? "" : piece());
            }
            if (round % 50 == 0) { // unquoted until a separator comes back
                for (const char separator : {',', ';', '='})
                    value.replace(separator, '.');
            }
            const QVariantMap values{{"appSets", value}, {"flag", true}};
            QHash<QString, QByteArray> raw;
            const QByteArray text = IniFormat::write(values, &raw, &spelt);
            QCOMPARE(text, IniFormat::write(values));
            QCOMPARE(std::optional(raw.value("appSets")), IniFormat::rawValue(text, "appSets"));
            if (readBack && round % 3 == 0) {
                QHash<QString, IniFormat::Spelling> read;
                QCOMPARE(IniFormat::readPlain(text, &read), std::optional(values));
                QVERIFY(!IniEscapedValues::keeps(value) || !read.value("appSets").marks.empty());
                spelt = {};
                spelt.adopt("appSets", value, read.value("appSets").text.toByteArray(),
                            read.value("appSets").marks);
            }
        }
    }

    // The same for a value edited in place, its bytes kept by no one: the
    // spelling is edited around the change and reads back as the value, from
    // its own writes and from a file's text as the plain reading found it.
    void editsASpellingAsAFreshWrite() {
        QRandomGenerator random(23);
        const QByteArray pieces[] = {
            "{\"n\":\"Set\"},",   "\xc3\xa9", "0a9F", "\x01", "\\\"", "\x02", ",", "x",
            QByteArray(5000, 'b')};
        const auto piece = [&] { return pieces[random.bounded(int(std::size(pieces)))]; };
        QByteArray value;
        while (value.size() < 60'000)
            value += piece();
        const auto freshSpelling = [](const QByteArray& bytes) {
            QHash<QString, QByteArray> raw;
            IniFormat::write({{"appSets", bytes}}, &raw);
            return raw.value("appSets");
        };
        IniEscapedValues spelt;
        QHash<QString, IniFormat::Spelling> read;
        const QByteArray file = IniFormat::write({{"appSets", value}});
        QVERIFY(IniFormat::readPlain(file, &read));
        spelt.adopt("appSets", read.value("appSets").text.toByteArray(),
                    read.value("appSets").marks);
        for (int round = 0; round < 400; ++round) {
            if (round % 50 == 49) { // unquoted until a separator comes back
                value.replace(',', '.');
                spelt = {};
                spelt.spell("appSets", value);
            }
            const qsizetype keepFront = random.bounded(value.size() + 1);
            const qsizetype keepBack =
                random.bounded(std::min<qsizetype>(value.size() - keepFront, 9000) + 1);
            QByteArray middle;
            for (int i = int(random.bounded(4)); i > 0; --i)
                middle += piece();
            if (round % 50 == 49)
                middle.replace(',', '.');
            while (keepFront + middle.size() + keepBack < 30'000) // long enough to be kept
                middle += piece();
            value.replace(keepFront, value.size() - keepBack - keepFront, middle);
            const std::optional<QByteArray> text =
                spelt.edit("appSets", keepFront, middle, keepBack);
            QCOMPARE(text, std::optional(freshSpelling(value)));
            QCOMPARE(spelt.bytes("appSets"), std::optional(value));
        }
        // A separator only before or after the change still quotes it.
        for (const bool before : {true, false}) {
            value.replace(',', '.');
            value[before ? 5 : value.size() - 5] = ',';
            spelt.spell("appSets", value);
            const qsizetype keepFront = value.size() / 2;
            value.replace(keepFront, 10, "x");
            QCOMPARE(spelt.edit("appSets", keepFront, "x", value.size() - keepFront - 1),
                     std::optional(freshSpelling(value)));
        }
        QVERIFY(!spelt.edit("appSets", value.size(), "", 1)); // does not fit
        QVERIFY(!spelt.edit("other", 0, "", 0));
    }

    // A value read from a file is spelt from its text there: when that is
    // the program's own spelling the next write is a fresh one's, and
    // another spelling the plain reading takes (a plain byte written as \xHH,
    // two digits where one would do) is kept where the value did not change.
    void spellsFromAValueReadFromTheFile_data() {
        QTest::addColumn<QByteArray>("respelt");
        QTest::addColumn<QByteArray>("as");
        QTest::addColumn<bool>("copied");
        QTest::newRow("own spelling") << QByteArray() << QByteArray() << false;
        QTest::newRow("plain byte escaped") << QByteArray("\"}") << QByteArray("\"\\x7d") << true;
        QTest::newRow("two hex digits")
            << QByteArray("\\x1\\x61") << QByteArray("\\x01\\x61") << true;
        // Where its marker or its end is escaped the reading finds no marks.
        QTest::newRow("marker escaped")
            << QByteArray("@ByteArray(") << QByteArray("@\\x42yteArray(") << false;
        QTest::newRow("end escaped") << QByteArray(")\"\n") << QByteArray("\\x29\"\n") << false;
    }
    void spellsFromAValueReadFromTheFile() {
        QFETCH(QByteArray, respelt);
        QFETCH(QByteArray, as);
        QFETCH(bool, copied);
        QByteArray value(12'288, '\x01'); // a hex digit after an escape at a kept mark
        for (int i = 0; value.size() < 40'000; ++i)
            value += "{\"n\":\"Set " + QByteArray::number(i) +
                     "\"}\x01"
                     "a\\,";
        QByteArray file = IniFormat::write({{"appSets", value}, {"flag", true}});
        if (!respelt.isEmpty())
            file.replace(respelt, as);
        QHash<QString, IniFormat::Spelling> spelling;
        const auto read = IniFormat::readPlain(file, &spelling);
        QVERIFY(read);
        QCOMPARE(read->value("appSets").toByteArray(), value);

        IniEscapedValues spelt;
        spelt.adopt("appSets", value, spelling.value("appSets").text.toByteArray(),
                    spelling.value("appSets").marks);
        QByteArray changed = value;
        changed.replace(20'000, 9, "{\"n\":\"Renamed \x02\"}");
        changed.insert(8192, "a");
        const QVariantMap values{{"appSets", changed}, {"flag", true}};
        const QByteArray text = IniFormat::write(values, nullptr, &spelt);
        if (copied)
            QVERIFY(text.contains(as)); // copied from the file's text
        else
            QCOMPARE(text, IniFormat::write(values));
        QCOMPARE(IniFormat::readPlain(text), std::optional(values));
        // And from there on, as from the program's own writes.
        changed.replace(100, 3, "abc");
        const QVariantMap next{{"appSets", changed}, {"flag", true}};
        QCOMPARE(IniFormat::readPlain(IniFormat::write(next, nullptr, &spelt)),
                 std::optional(next));

        // The first change a hex digit where a mark follows an escape.
        IniEscapedValues again;
        again.adopt("appSets", value, spelling.value("appSets").text.toByteArray(),
                    spelling.value("appSets").marks);
        QByteArray digit = value;
        digit[12'288] = 'b';
        const QVariantMap withDigit{{"appSets", digit}, {"flag", true}};
        QCOMPARE(IniFormat::readPlain(IniFormat::write(withDigit, nullptr, &again)),
                 std::optional(withDigit));
    }
};

QTEST_GUILESS_MAIN(TestIniFormat)
#include "tst_iniformat.moc"
