// The compact reading of the cached catalogue must give exactly what the full
// reading gives for every text it accepts, and accept what the program writes.
#include "RandomText.h"
#include "model/CachedAppInfos.h"
#include "model/DecodingError.h"
#include "model/JsonReader.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"

#include <QRandomGenerator>
#include <QTest>

namespace {
// The reference for the compact reading: the text becomes a JSON tree, then records. No value
// means the text was refused with a DecodingError; other exceptions are not caught.
std::optional<QList<AppInfo>> readInFull(const QByteArray& bytes) {
    try {
        return RecordJson::decodeAppInfos(JsonReader(JsonText::read(bytes)));
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// Makes 0 to 3 apps, as the upper bound of bounded is exclusive. About two in three get a url and
// one in three a version, so written records occur with and without each optional member.
QList<AppInfo> randomApps(QRandomGenerator& random) {
    static const QStringList alphabet{"a", "Z", "0", "9", " ", "_", "-", ".", "/", ":", "\"", "\\",
                                      "\t", "\n", "\x01", "\u00e9", "\u2713", "\U0001F600",
                                      "\uFEFF",
                                      // Noncharacters: Qt's percent-decoding replaces them.
                                      "\uFFFF", "\uFDD0"};
    const auto text = [&random](int maxLength) { return randomText(random, alphabet, maxLength); };
    QList<AppInfo> apps;
    const int count = int(random.bounded(4));
    for (int i = 0; i < count; ++i) {
        AppInfo app;
        // The id is derived from the seeded generator; a call to createUuid would differ from run
        // to run and make a failing round impossible to repeat.
        app.id = QUuid::createUuidV5(QUuid(), QString::number(random.generate()));
        app.name = text(10);
        app.bundleIdentifier = text(8);
        if (random.bounded(3) != 0)
            app.url = QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/") + text(6) +
                                          QStringLiteral(".desktop"));
        if (random.bounded(3) == 0)
            app.version = text(4);
        // The icon is not written but rebuilt from the url when read, so it must be derived the
        // same way here or the comparison after reading would fail.
        app.icon = AppIcon::forFile(app.url ? app.url->toLocalFile() : QString());
        apps.append(app);
    }
    return apps;
}
} // namespace

class TestCachedAppInfos : public QObject {
    Q_OBJECT

private:
    // Checks one direction only. When the compact reading declines there is nothing to compare,
    // but what it accepts the full reading must accept too, with equal records.
    static void compareWithFullReading(const QByteArray& bytes,
                                       const std::optional<QList<AppInfo>>& compact) {
        if (!compact)
            return;
        const auto full = readInFull(bytes);
        QVERIFY2(full, bytes.constData());
        QCOMPARE(*compact, *full);
    }

private Q_SLOTS:
    // The column compact tells whether the compact reading takes the text, not whether the text is
    // valid. White space and a null url are good input that is left to the full reading.
    void readsWhatTheFullReadingReads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("compact");
        const QByteArray id = "\"id\":\"52D8ED72-2F70-4FD9-96E2-675A04F337B9\"";
        // Builds a list of one record; rest has to begin with a comma, or be empty.
        const auto record = [&id](const QByteArray& rest) {
            return "[{\"bundleIdentifier\":\"org.example.App\"," + id + rest + "}]";
        };
        QTest::newRow("as written") << record(",\"name\":\"Browser\",\"url\":\"file:\\/\\/\\/a\\/"
                                              "org.example.App.desktop\"")
                                    << true;
        QTest::newRow("empty") << QByteArray("[]") << true;
        QTest::newRow("escapes and UTF-8")
            << record(",\"name\":\"Caf\xc3\xa9 \\u00e9\\u2713 \\\"q\\\" \\\\ \\t\\n\\b\\f\\r\"")
            << true;
        // An unknown member may even occur twice, while a repeated name below makes the compact
        // reading decline.
        QTest::newRow("a version, unknown members")
            << record(",\"name\":\"A\",\"version\":\"1.0\",\"x\":\"y\",\"x\":\"z\"") << true;
        QTest::newRow("a line feed after the id")
            << QByteArray("[{\"bundleIdentifier\":\"a\",\"id\":\"52D8ED72-2F70-4FD9-96E2-"
                          "675A04F337B9\\n\",\"name\":\"A\"}]")
            << true;
        // mid(1) drops the opening bracket of the record, so the text starts with a bracket, a
        // space and the brace.
        QTest::newRow("white space") << "[ " + record(",\"name\":\"A\"").mid(1) << false;
        QTest::newRow("a null url") << record(",\"name\":\"A\",\"url\":null") << false;
        QTest::newRow("a repeated name") << record(",\"name\":\"A\",\"name\":\"B\"") << false;
        QTest::newRow("a surrogate pair") << record(",\"name\":\"\\ud83d\\ude00\"") << false;
        QTest::newRow("a lone surrogate") << record(",\"name\":\"\\ud83d\"") << false;
        // The byte C3 opens a two-byte sequence, but the parenthesis after it is no continuation
        // byte.
        QTest::newRow("invalid UTF-8") << record(",\"name\":\"\xc3(\"") << false;
        // C0 AF would spell a slash in two bytes, which UTF-8 forbids.
        QTest::newRow("an overlong form") << record(",\"name\":\"\xc0\xaf\"") << false;
        QTest::newRow("a control character") << record(",\"name\":\"a\tb\"") << false;
        QTest::newRow("an escaped key") << record(",\"n\\u0061me\":\"A\"") << false;
        QTest::newRow("no name") << record("") << false;
        QTest::newRow("a bad id")
            << QByteArray("[{\"bundleIdentifier\":\"a\",\"id\":\"x\",\"name\":\"A\"}]") << false;
        QTest::newRow("a bad url") << record(",\"name\":\"A\",\"url\":\"\"") << false;
        QTest::newRow("a number") << record(",\"name\":\"A\",\"n\":1") << false;
        QTest::newRow("trailing text") << record(",\"name\":\"A\"") + " " << false;
        QTest::newRow("an object") << QByteArray("{}") << false;
        QTest::newRow("cut short") << record(",\"name\":\"A\"").chopped(2) << false;
    }
    void readsWhatTheFullReadingReads() {
        QFETCH(QByteArray, text);
        QFETCH(bool, compact);
        const auto apps = CachedAppInfos::decodeCompact(text);
        QCOMPARE(apps.has_value(), compact);
        compareWithFullReading(text, apps);
        // Either way the whole reading gives the full reading's verdict.
        const auto full = readInFull(text);
        // Tells a refusal from an empty list. If only the full reading refused, value_or would
        // supply an empty list that could match, and the last comparison would catch it.
        bool decodes = true;
        try {
            QCOMPARE(CachedAppInfos::decode(text), full.value_or(QList<AppInfo>()));
        } catch (const DecodingError&) {
            decodes = false;
        }
        QCOMPARE(decodes, full.has_value());
    }

    // Three checks a round: the written text must read compactly and give the same apps, while a
    // damaged and a shortened copy need only agree with the full reading where they are accepted.
    void readsWhatTheProgramWrites() {
        // Every written catalogue reads compactly; every one cut short or
        // with one byte changed reads as the full reading has it.
        QRandomGenerator random(2026);
        for (int i = 0; i < 3000; ++i) {
            const QList<AppInfo> apps = randomApps(random);
            const QByteArray text = JsonText::write(RecordJson::encode(apps));
            const auto compact = CachedAppInfos::decodeCompact(text);
            QVERIFY2(compact, text.constData());
            QCOMPARE(*compact, apps);

            QByteArray changed = text;
            // The literal has 13 bytes and its closing null is the fourteenth, so index 13 puts a
            // null byte into the text. The shortest text is [], so there is always a byte to
            // change.
            changed[int(random.bounded(qsizetype(changed.size())))] =
                "\"\\,:{}[]u/ \xc3\x80"[random.bounded(14)];
            compareWithFullReading(changed, CachedAppInfos::decodeCompact(changed));
            // The length drawn is less than the full size, so at least one byte is missing and the
            // cut may be empty.
            const QByteArray cut = text.left(int(random.bounded(qsizetype(text.size()))));
            compareWithFullReading(cut, CachedAppInfos::decodeCompact(cut));
        }
    }
};

QTEST_GUILESS_MAIN(TestCachedAppInfos)
#include "tst_cachedappinfos.moc"
