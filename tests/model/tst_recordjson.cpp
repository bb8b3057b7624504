/*
 * Turns app sets, cached apps and launch actions into JSON and back, and checks the wording and
 * path of the errors. Most tests start from one sample set, or from its encoded object with a
 * member changed. Sets have two date forms: ISO 8601 UTC text for the stored document, and seconds
 * since 2001 for transfers. Input that cannot be read ends in a DecodingError that names the place
 * in the document, whether the JSON reader or a record decoder finds it; a date that cannot be
 * stored raises an AppStorageError on writing. The tests share no state.
 */
#include "model/AppSetTransfer.h"
#include "model/AppStorageError.h"
#include "model/DecodingError.h"
#include "model/JsonReader.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The fraction is a separate argument because the forms treat it differently: the stored form
// drops it and the transfer form keeps it.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// All values are fixed, the id included, so two calls give equal sets. The dates have whole
// seconds, which lets the set pass through the stored form unchanged, and both optional members
// are filled. The order is manual because a new set starts as alphabetical, so an order lost on
// the way would show.
AppSet sampleSet() {
    AppSet set;
    set.id = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    set.name = QStringLiteral("Work Apps");
    set.applications = {QStringLiteral("firefox-esr"), QStringLiteral("org.gnome.TextEditor")};
    set.launchOrder = AppSet::LaunchOrder::manual;
    set.lastLaunchDate = utc(2024, 3, 6, 9, 0, 0);
    set.creationDate = utc(2024, 3, 5, 14, 7, 9);
    set.isExpanded = true;
    set.launchConfigs = {
        {QStringLiteral("org.gnome.TextEditor"),
         LaunchAction::files({QStringLiteral("/home/u/notes.txt")})},
        {QStringLiteral("firefox-esr"), LaunchAction::urls({QStringLiteral("example.com")})},
    };
    return set;
}

// Uses Qt's parser directly, and broken text gives an empty object instead of an error. Use it
// only for text known to be good.
QJsonObject parseObject(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Goes through the program's own reader, which throws a DecodingError for text that is not JSON.
// Tests of bad text need this one.
QJsonValue parse(const QByteArray& json) {
    return JsonText::read(json);
}

} // namespace

// Many tests call a decoder inside try and put QFAIL after it. By default the Qt Test macros
// record a failure and return without throwing, so the catch blocks see only errors raised by the
// code under test.
class TestRecordJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appSetRoundTripsInBothDateForms_data() {
        QTest::addColumn<int>("form");
        QTest::newRow("stored document") << int(DateForm::iso8601Utc);
        QTest::newRow("transfer representation") << int(DateForm::referenceSeconds);
    }
    // Equality covers the dates, so the round trip holds for the stored form only because the
    // sample set has no fractions of seconds.
    void appSetRoundTripsInBothDateForms() {
        QFETCH(int, form);
        const AppSet set = sampleSet();
        const QJsonObject encoded = RecordJson::encode(set, DateForm(form));
        QCOMPARE(RecordJson::decodeAppSet(JsonReader(encoded), DateForm(form)), set);
    }

    // QJsonObject returns its keys sorted, so the list is alphabetical and says nothing about the
    // order in the written text. A key that is added, lost or renamed changes it.
    void appSetWritesExactlyItsKeys() {
        const QJsonObject full = RecordJson::encode(sampleSet(), DateForm::iso8601Utc);
        QStringList keys = full.keys();
        QCOMPARE(keys, QStringList({"applications", "creationDate", "id", "isExpanded",
                                    "lastLaunchDate", "launchConfigs", "launchOrder", "name"}));
        QCOMPARE(full.value("id").toString(),
                 QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        QCOMPARE(full.value("creationDate").toString(), QStringLiteral("2024-03-05T14:07:09Z"));
        QCOMPARE(full.value("launchOrder").toString(), QStringLiteral("manual"));

        // A new set has neither optional member, and both are left out instead of being written as
        // null. The empty launchConfigs is still written, because decoding fails when that key is
        // missing.
        AppSet fresh = AppSet::create("New", {}, utc(2024, 3, 5, 14, 7, 9));
        const QJsonObject minimal = RecordJson::encode(fresh, DateForm::iso8601Utc);
        QVERIFY(!minimal.contains("lastLaunchDate"));
        QVERIFY(!minimal.contains("isExpanded"));
        QCOMPARE(minimal.value("launchConfigs"), QJsonValue(QJsonArray()));
        QCOMPARE(minimal.value("launchOrder").toString(), QStringLiteral("alphabetical"));
    }

    // One minute, 30 seconds and 500 ms after the start of 2001 are 60 + 30 + 0.5 = 90.5.
    void transferDatesAreSecondsSince2001() {
        AppSet set = sampleSet();
        set.creationDate = utc(2001, 1, 1, 0, 1, 30, 500);
        const QJsonObject encoded = RecordJson::encode(set, DateForm::referenceSeconds);
        QCOMPARE(encoded.value("creationDate").toDouble(), 90.5);
    }

    void transferRepresentationRoundTrips() {
        AppSet set = sampleSet();
        set.creationDate = utc(2024, 3, 5, 14, 7, 9, 250); // fractions survive a transfer
        const QByteArray bytes = AppSetTransfer::encode(set);
        // The date is 8464 days after 2001 began, or 731289600 seconds, and 14:07:09 adds 50829. A
        // quarter of a second is exact in binary, so the text and the date read back match without
        // rounding.
        QVERIFY(bytes.contains(R"("creationDate":731340429.25)"));
        QCOMPARE(AppSetTransfer::decode(bytes), set);
    }

    // A transferred date comes in only if the stored form can write it and read it back.
    void transferDatesOutsideTheStorableYearsAreRefused_data() {
        // The number is kept as bytes so that a row can hold one that no double can, exactly as it
        // would stand in a document.
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QDateTime>("date"); // invalid: refused
        QTest::newRow("reference date") << QByteArray("0") << utc(2001, 1, 1, 0, 0, 0);
        // This many seconds is more than 31000 years, well past 9999 in one direction and year 1
        // in the other.
        QTest::newRow("1e12") << QByteArray("1e12") << QDateTime();
        QTest::newRow("-1e12") << QByteArray("-1e12") << QDateTime();
        // Fits a double but no 64-bit count of milliseconds, and converting it to such an integer
        // would be undefined in C++.
        QTest::newRow("1e300") << QByteArray("1e300") << QDateTime();
        QTest::newRow("1e400, past a double") << QByteArray("1e400") << QDateTime();
        // The years 1 to 2000 have 730485 days, and 730485 times 86400 is 63113904000. The last
        // second of year 1 is 365 days later less one second: -63113904000 + 31536000 - 1 =
        // -63082368001.
        QTest::newRow("first second of 0001")
            << QByteArray("-63113904000") << utc(1, 1, 1, 0, 0, 0);
        QTest::newRow("last second of 0001")
            << QByteArray("-63082368001") << utc(1, 12, 31, 23, 59, 59);
        // Year 10000 starts at 252423993600. Taking off the 365 days of 9999, 31536000 seconds,
        // gives this number, and taking off one second gives the last one allowed.
        QTest::newRow("first second of 9999")
            << QByteArray("252392457600") << utc(9999, 1, 1, 0, 0, 0);
        QTest::newRow("last second of 9999")
            << QByteArray("252423993599") << utc(9999, 12, 31, 23, 59, 59);
        // One second beyond either end is refused, so together with the rows above both limits are
        // fixed to the second.
        QTest::newRow("second before 0001") << QByteArray("-63113904001") << QDateTime();
        QTest::newRow("second after 9999") << QByteArray("252423993600") << QDateTime();
    }
    // A row with a valid date must be read, and one without must be refused. The catch block
    // therefore fails for a good date, and the check after decoding fails for a bad one.
    void transferDatesOutsideTheStorableYearsAreRefused() {
        QFETCH(QByteArray, number);
        QFETCH(QDateTime, date);
        QJsonObject object = RecordJson::encode(sampleSet(), DateForm::referenceSeconds);
        // A placeholder text is written first and then replaced, quotes included, by the raw
        // number, since a JSON value could not carry 1e400. This works as long as no other text in
        // the sample set is a lone "@".
        object.insert("lastLaunchDate", "@");
        const QByteArray bytes = JsonText::write(object).replace("\"@\"", number);
        try {
            // decodeAny returns a list even for a single set, so the set is its first element.
            const QList<AppSet> sets = AppSetTransfer::decodeAny(bytes);
            QVERIFY2(date.isValid(), "an unstorable date was read");
            QCOMPARE(sets.first().lastLaunchDate, date);
            // What came in is stored and read back as it is.
            const QJsonObject stored = RecordJson::encode(sets.first(), DateForm::iso8601Utc);
            QCOMPARE(RecordJson::decodeAppSet(JsonReader(stored), DateForm::iso8601Utc),
                     sets.first());
        } catch (const DecodingError& error) {
            QVERIFY2(!date.isValid(), qPrintable(error.description()));
            // The kind is the same for a date out of range and for a number past a double; only
            // the text differs.
            QCOMPARE(error.kind(), DecodingError::Kind::dataCorrupted);
            // Past a double the number is not JSON at all: no value has a path.
            if (number != "1e400")
                QVERIFY2(
                    error.description().startsWith("data corrupted at lastLaunchDate: ") &&
                        error.description().endsWith("is not a date in the years 0001 to 9999"),
                    qPrintable(error.description()));
        }
    }

    void storedFormRefusesToWriteAnUnstorableDate_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("year 10000") << utc(10000, 1, 1, 0, 0, 0);
        // QDate has no year 0, so the date is reached by stepping one second back from the start
        // of year 1. Built directly it would be invalid and repeat the row below.
        QTest::newRow("year 0") << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-1);
        QTest::newRow("no date") << QDateTime();
    }
    // The write side raises an AppStorageError, unlike the readers. The object must not be
    // produced at all, because the decoder would later refuse the date and with it the set.
    void storedFormRefusesToWriteAnUnstorableDate() {
        QFETCH(QDateTime, date);
        AppSet set = sampleSet();
        set.creationDate = date;
        QVERIFY_THROWS_EXCEPTION(AppStorageError, RecordJson::encode(set, DateForm::iso8601Utc));
    }

    // The 750 ms are dropped, not rounded up: rounding would give second 10. The decoded set then
    // differs from the one written, which callers that compare them have to expect.
    void storedDatesKeepWholeSeconds() {
        AppSet set = sampleSet();
        set.creationDate = utc(2024, 3, 5, 14, 7, 9, 750);
        const QJsonObject encoded = RecordJson::encode(set, DateForm::iso8601Utc);
        QCOMPARE(encoded.value("creationDate").toString(), QStringLiteral("2024-03-05T14:07:09Z"));
        const AppSet decoded = RecordJson::decodeAppSet(JsonReader(encoded), DateForm::iso8601Utc);
        QCOMPARE(decoded.creationDate, utc(2024, 3, 5, 14, 7, 9));
        QVERIFY(decoded != set);
    }

    // A null and a missing key both read as no value, and writing leaves the key out in either
    // case, so nulls do not survive a round trip.
    void nullOptionalsDecodeAsNoneAndAreLeftOutAgain() {
        QJsonObject object = RecordJson::encode(sampleSet(), DateForm::iso8601Utc);
        object.insert("lastLaunchDate", QJsonValue::Null);
        object.insert("isExpanded", QJsonValue::Null);
        object.insert("somethingNew", 42); // unknown keys are ignored
        const AppSet set = RecordJson::decodeAppSet(JsonReader(object), DateForm::iso8601Utc);
        QVERIFY(!set.lastLaunchDate);
        QVERIFY(!set.isExpanded);
        const QJsonObject again = RecordJson::encode(set, DateForm::iso8601Utc);
        QVERIFY(!again.contains("lastLaunchDate"));
        QVERIFY(!again.contains("isExpanded"));
    }

    // The case of the letters is not kept: an id read in lower case is equal to the upper-case one
    // and is written in upper case.
    void uuidsReadInEitherCase() {
        QJsonObject object = RecordJson::encode(sampleSet(), DateForm::iso8601Utc);
        object.insert("id", QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
        const AppSet set = RecordJson::decodeAppSet(JsonReader(object), DateForm::iso8601Utc);
        QCOMPARE(set.id, sampleSet().id);
        QCOMPARE(RecordJson::encode(set, DateForm::iso8601Utc).value("id").toString(),
                 QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    }

    // A newer version's order (or a known one spelt otherwise) launches
    // alphabetically here and is written back as it was read.
    void unknownLaunchOrdersReadAsAlphabeticalAndAreKept_data() {
        QTest::addColumn<QString>("order");
        QTest::newRow("a newer order") << "byFrequency";
        // Known orders are matched by their exact case, so this is not the order manual and is
        // kept as an unknown text.
        QTest::newRow("differs in case") << "Manual";
        // An empty text is kept like any other, so whether an order was kept cannot be judged by
        // its being non-empty.
        QTest::newRow("empty") << "";
    }
    void unknownLaunchOrdersReadAsAlphabeticalAndAreKept() {
        QFETCH(QString, order);
        QJsonObject object = RecordJson::encode(sampleSet(), DateForm::iso8601Utc);
        object.insert("launchOrder", order);
        const AppSet set = RecordJson::decodeAppSet(JsonReader(object), DateForm::iso8601Utc);
        QCOMPARE(set.launchOrder, AppSet::LaunchOrder::alphabetical);
        QCOMPARE(set.storedLaunchOrder, std::optional<QString>(order));
        // Comparing the whole object shows that the kept text is written, not the alphabetical
        // order that the set uses, and that no other member changes.
        QCOMPARE(RecordJson::encode(set, DateForm::iso8601Utc), object);
        // The other sets of a list read as they are.
        const QJsonArray list{RecordJson::encode(sampleSet(), DateForm::iso8601Utc), object};
        const QList<AppSet> sets =
            RecordJson::decodeAppSets(JsonReader(list), DateForm::iso8601Utc);
        QCOMPARE(sets.size(), 2);
        QCOMPARE(sets[0], sampleSet());
        QCOMPARE(RecordJson::encode(sets, DateForm::iso8601Utc), list);
    }

    // Each row spoils one member of a good set, so the message can concern only that member. All
    // of these fail the set, unlike an unknown launch order, which is tolerated.
    void badAppSetsFailWithTheirPath_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: the key is removed
        QTest::addColumn<QString>("message");
        QTest::newRow("no launchConfigs") << "launchConfigs" << QJsonValue(QJsonValue::Undefined)
                                          << R"(key "launchConfigs" not found at the top level)";
        QTest::newRow("launchOrder not text")
            << "launchOrder" << QJsonValue(2)
            << "type mismatch at launchOrder: expected a string, found a number";
        QTest::newRow("name not text")
            << "name" << QJsonValue(3)
            << "type mismatch at name: expected a string, found a number";
        // The 32 digits are right but the hyphens are missing. QUuid is not asked to make sense of
        // other spellings.
        QTest::newRow("id not a UUID")
            << "id" << QJsonValue("6F9619FF8B86D011B42D00C04FC964FF")
            << R"(data corrupted at id: "6F9619FF8B86D011B42D00C04FC964FF" is not a UUID)";
        QTest::newRow("fractional seconds")
            << "creationDate" << QJsonValue("2024-03-05T14:07:09.500Z")
            << "data corrupted at creationDate: date \"2024-03-05T14:07:09.500Z\" is not ISO "
               "8601 UTC text such as 2024-03-05T14:07:09Z";
        // This is the same moment as 14:07:09Z. It is refused for its form alone, since stored
        // dates must end in Z.
        QTest::newRow("offset instead of Z")
            << "creationDate" << QJsonValue("2024-03-05T15:07:09+01:00")
            << "data corrupted at creationDate: date \"2024-03-05T15:07:09+01:00\" is not ISO "
               "8601 UTC text such as 2024-03-05T14:07:09Z";
        // The first element is good, so the index in the path shows which one failed, counted from
        // 0.
        QTest::newRow("application not text")
            << "applications" << QJsonValue(QJsonArray{"a", true})
            << "type mismatch at applications[1]: expected a string, found a Bool";
    }
    void badAppSetsFailWithTheirPath() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, message);
        QJsonObject object = RecordJson::encode(sampleSet(), DateForm::iso8601Utc);
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        try {
            RecordJson::decodeAppSet(JsonReader(object), DateForm::iso8601Utc);
            QFAIL("decoded a bad set");
        } catch (const DecodingError& error) {
            QCOMPARE(error.description(), message);
        }
    }

    // The set without the key stands second, and the path says [1]. The first set is good, but one
    // bad set still fails the whole list.
    void errorsInsideAListCarryTheElementPath() {
        QJsonArray sets{RecordJson::encode(sampleSet(), DateForm::iso8601Utc)};
        QJsonObject second = RecordJson::encode(sampleSet(), DateForm::iso8601Utc);
        second.remove("launchConfigs");
        sets.append(second);
        try {
            RecordJson::decodeAppSets(JsonReader(sets), DateForm::iso8601Utc);
            QFAIL("decoded a bad list");
        } catch (const DecodingError& error) {
            QCOMPARE(error.description(),
                     QStringLiteral(R"(key "launchConfigs" not found at [1])"));
        }
    }

    // The configuration replaces one of the two in the second set. Each path therefore has to pass
    // through the set's index, the configuration's index and whatever lies below.
    void errorsDeepInsideCarryTheWholePath_data() {
        QTest::addColumn<int>("configIndex"); // of the second set
        QTest::addColumn<QJsonValue>("config");
        QTest::addColumn<QString>("message");
        // Read from the left: second set, second configuration, the payload of its files action,
        // second item. The item before it is a good text.
        QTest::newRow("an item of an action")
            << 1
            << QJsonValue(QJsonObject{
                   {"bundleId", "b"},
                   {"action", QJsonObject{{"files", QJsonObject{{"_0", QJsonArray{"/a", 2}}}}}}})
            << "type mismatch at [1].launchConfigs[1].action.files._0[1]: expected a string, found "
               "a number";
        // The empty action would be an error too, so the message also fixes that bundleId is read
        // before the action.
        QTest::newRow("a configuration's key")
            << 1 << QJsonValue(QJsonObject{{"action", QJsonObject{}}})
            << R"(key "bundleId" not found at [1].launchConfigs[1])";
        QTest::newRow("an action that is not an object")
            << 0 << QJsonValue(QJsonObject{{"bundleId", "a"}, {"action", QJsonArray{}}})
            << "type mismatch at [1].launchConfigs[0].action: expected an object, found an array";
    }
    void errorsDeepInsideCarryTheWholePath() {
        QFETCH(int, configIndex);
        QFETCH(QJsonValue, config);
        QFETCH(QString, message);
        QJsonObject second = RecordJson::encode(sampleSet(), DateForm::iso8601Utc);
        // toArray returns a copy. The changed list has to be put back into the object, or the set
        // would stay good.
        QJsonArray configs = second.value("launchConfigs").toArray();
        configs.replace(configIndex, config);
        second.insert("launchConfigs", configs);
        const QJsonArray sets{RecordJson::encode(sampleSet(), DateForm::iso8601Utc), second};
        try {
            RecordJson::decodeAppSets(JsonReader(sets), DateForm::iso8601Utc);
            QFAIL("decoded a bad list");
        } catch (const DecodingError& error) {
            QCOMPARE(error.description(), message);
        }
    }

    // The forms are tried on cached apps, where the path in the error is [0].id.
    void uuidForms_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("upper") << "6F9619FF-8B86-D011-B42D-00C04FC964FF" << true;
        QTest::newRow("lower") << "6f9619ff-8b86-d011-b42d-00c04fc964ff" << true;
        // Exactly one line feed after the id is allowed; two, or a carriage return, are refused by
        // the rows below. The compact reading of the catalogue has to make the same exception.
        QTest::newRow("one line feed after") << "6F9619FF-8B86-D011-B42D-00C04FC964FF\n" << true;
        QTest::newRow("two line feeds after") << "6F9619FF-8B86-D011-B42D-00C04FC964FF\n\n"
                                              << false;
        QTest::newRow("carriage return after") << "6F9619FF-8B86-D011-B42D-00C04FC964FF\r" << false;
        QTest::newRow("braces") << "{6F9619FF-8B86-D011-B42D-00C04FC964FF}" << false;
        // The length and the digits are right, so only a check of where the hyphens stand can
        // refuse it.
        QTest::newRow("hyphen moved") << "6F9619F-F8B86-D011-B42D-00C04FC964FF" << false;
        QTest::newRow("not hexadecimal") << "6F9619FG-8B86-D011-B42D-00C04FC964FF" << false;
        QTest::newRow("short") << "6F9619FF-8B86-D011-B42D-00C04FC964F" << false;
        QTest::newRow("full-width digit") << "\uFF16F9619F-8B86-D011-B42D-00C04FC964FF" << false;
        QTest::newRow("empty") << "" << false;
    }
    void uuidForms() {
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        // The id goes in without escaping, so the line feed rows hold a raw control character
        // inside a JSON string. The reader lets it through, and the decision falls to the id
        // check.
        const QByteArray json =
            "[{\"id\":\"" + id.toUtf8() + "\",\"name\":\"X\",\"bundleIdentifier\":\"x\"}]";
        try {
            const QList<AppInfo> apps = RecordJson::decodeAppInfos(JsonReader(parse(json)));
            QVERIFY(accepted);
            QCOMPARE(apps.first().id, QUuid::fromString(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        } catch (const DecodingError& error) {
            QVERIFY2(!accepted, qPrintable(error.description()));
            QVERIFY(error.description().startsWith("data corrupted at [0].id: \""));
            QVERIFY(error.description().endsWith("\" is not a UUID"));
        }
    }

    // A url is taken only if it is valid as it stands. A space or a brace must already be
    // percent-encoded and is not repaired on reading.
    void urlForms_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("file") << "file:///usr/share/applications/org.gnome.Maps.desktop" << true;
        QTest::newRow("delimiters") << "file:///a/b:c@d!$&'()*+,;=?q#f" << true;
        QTest::newRow("encoded space") << "file:///a%20b.desktop" << true;
        QTest::newRow("space") << "file:///a b.desktop" << false;
        // A percent sign has to be followed by two hexadecimal digits, and zz are none.
        QTest::newRow("lone percent") << "file:///a%zz" << false;
        QTest::newRow("brace") << "file:///a{b}" << false;
        // Brackets may enclose an IPv6 address as the host. The row below has one that is never
        // closed.
        QTest::newRow("host in brackets") << "http://[::1]/a" << true;
        QTest::newRow("open bracket") << "file://[a/b" << false;
        QTest::newRow("letters beyond ASCII")
            << "file:///usr/share/applications/caf\u00e9.desktop" << true;
        QTest::newRow("empty") << "" << false;
        // The doubled backslash leaves a JSON escape in the text. It takes the four digits dcaf,
        // the second half of a surrogate pair with no first half, and the b after it is a plain
        // letter.
        QTest::newRow("lone surrogate") << "file:///a\\udcafb.desktop" << false;
    }
    void urlForms() {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        const QByteArray json = "[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"name\":\"X\","
                                "\"bundleIdentifier\":\"x\",\"url\":\"" +
                                url.toUtf8() + "\"}]";
        try {
            const QList<AppInfo> apps = RecordJson::decodeAppInfos(JsonReader(parse(json)));
            QVERIFY(accepted);
            // Takes the url back out of the parsed document, so the expected QUrl is built from
            // the very text the decoder was given.
            const QString text = parse(json).toArray().first().toObject().value("url").toString();
            QCOMPARE(*apps.first().url, QUrl(text, QUrl::StrictMode));
        } catch (const DecodingError& error) {
            QVERIFY2(!accepted, qPrintable(error.description()));
            QVERIFY(error.description().endsWith("is not a valid URL"));
        }
    }

    // An empty error means the action decodes. In rows with an error the kind and the items are
    // fillers that are never compared.
    void launchActionForms_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error"); // empty: decodes
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("files") << QByteArray(R"({"files":{"_0":["\/a","b"]}})") << ""
                               << int(LaunchAction::Kind::files) << QStringList{"/a", "b"};
        QTest::newRow("urls, empty") << QByteArray(R"({"urls":{"_0":[]}})") << ""
                                     << int(LaunchAction::Kind::urls) << QStringList{};
        // Only files and urls count towards the number of keys, so a key of another name beside
        // one of them does no harm.
        QTest::newRow("files and a stranger key")
            << QByteArray(R"({"files":{"_0":["x"]},"other":1})") << ""
            << int(LaunchAction::Kind::files) << QStringList{"x"};
        // Two known keys here and none in the next row get the same message, as exactly one is
        // expected.
        QTest::newRow("both") << QByteArray(R"({"files":{"_0":[]},"urls":{"_0":[]}})")
                              << "type mismatch at the top level: Invalid number of keys found, "
                                 "expected one."
                              << 0 << QStringList{};
        QTest::newRow("neither") << QByteArray(R"({"other":{"_0":[]}})")
                                 << "type mismatch at the top level: Invalid number of keys "
                                    "found, expected one."
                                 << 0 << QStringList{};
        QTest::newRow("no _0") << QByteArray(R"({"urls":{"0":[]}})")
                               << R"(key "_0" not found at urls)" << 0 << QStringList{};
    }
    void launchActionForms() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QFETCH(int, kind);
        QFETCH(QStringList, items);
        try {
            const LaunchAction action = RecordJson::decodeLaunchAction(JsonReader(parse(json)));
            QVERIFY2(error.isEmpty(), "should have failed");
            QCOMPARE(int(action.kind()), kind);
            QCOMPARE(action.items(), items);
            // Encoding and decoding again gives an equal action, also for the row whose unknown
            // key is dropped on the way.
            QCOMPARE(RecordJson::decodeLaunchAction(JsonReader(RecordJson::encode(action))),
                     action);
        } catch (const DecodingError& e) {
            QCOMPARE(e.description(), error);
        }
    }

    // Comparing all bytes fixes the outer key that names the kind, the inner key _0 that holds the
    // items, the escaped slashes and the absence of white space in one go.
    void launchActionWrittenWithTheCaseAndPayloadKeys() {
        const QByteArray bytes = JsonText::write(
            RecordJson::encode(LaunchAction::files({"/home/u/a.txt", "/home/u/b.txt"})));
        QCOMPARE(bytes, QByteArray(R"({"files":{"_0":["\/home\/u\/a.txt","\/home\/u\/b.txt"]}})"));
    }

    void appInfoRoundTripsAndRebuildsItsIcon() {
        AppInfo info{QUuid::createUuid(),
                     "Text Editor",
                     "org.gnome.TextEditor",
                     {},
                     QUrl::fromLocalFile("/usr/share/applications/org.gnome.TextEditor.desktop"),
                     QStringLiteral("45.1")};
        // The icon is no key of the written object. Decoding derives it from the path of the url,
        // so it must be set the same way here for the records to be equal.
        info.icon = AppIcon::forFile(info.url->toLocalFile());
        const QJsonObject encoded = RecordJson::encode(info);
        QCOMPARE(encoded.keys(), QStringList({"bundleIdentifier", "id", "name", "url", "version"}));
        QCOMPARE(RecordJson::decodeAppInfo(JsonReader(encoded)), info);

        // Without a url there is no file to derive an icon from, and the generic one is used.
        const AppInfo bare = RecordJson::decodeAppInfo(JsonReader(parseObject(
            R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"X","bundleIdentifier":"x"})")));
        QVERIFY(!bare.url);
        QVERIFY(!bare.version);
        QVERIFY(bare.icon.isGeneric());
    }

    // The text may change on the first write, from ## to #%23, but must then settle: a second read
    // and write gives the same bytes. The icon must not be affected by the change.
    void aCachedUrlInAnotherFormReadsBackAsWritten() {
        // Qt takes "##" as a fragment "#", written "#%23", which reads back as
        // another QUrl; what the cache writes then reads back unchanged.
        const QByteArray stored = "[{\"id\":\"0A2B3C4D-0000-4000-8000-000000000001\",\"name\":\"\","
                                  "\"bundleIdentifier\":\"\",\"url\":\"\x23\x23\"}]";
        const QList<AppInfo> apps = RecordJson::decodeAppInfos(JsonReader(parse(stored)));
        const QByteArray written = JsonText::write(RecordJson::encode(apps));
        QVERIFY(written.contains("\"url\":\"\x23%23\""));
        const QList<AppInfo> again = RecordJson::decodeAppInfos(JsonReader(parse(written)));
        QCOMPARE(JsonText::write(RecordJson::encode(again)), written);
        QCOMPARE(again.first().icon, apps.first().icon);
    }

    // A single differing member makes records unequal: the name of a set, or the id of an app
    // whose other members agree, as when it is scanned again. Equal sets must also hash alike, or
    // a hash container could not find them.
    void equalityCoversEveryField() {
        const AppSet set = sampleSet();
        AppSet renamed = set;
        renamed.name = "Other";
        QVERIFY(set != renamed);
        QVERIFY(qHash(set) == qHash(AppSet(set)));

        const AppInfo first{QUuid::createUuid(), "A", "a", {}, std::nullopt, std::nullopt};
        AppInfo rescanned = first;
        rescanned.id = QUuid::createUuid();
        QVERIFY(first != rescanned);
    }

    void escapedSolidusAndOtherEscapesRead_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("escaped solidus") << QByteArray("[\"\\/usr\\/bin\"]") << "/usr/bin";
        QTest::newRow("plain solidus") << QByteArray("[\"/usr/bin\"]") << "/usr/bin";
        // The document holds a, two backslashes, a slash and b. The backslashes form one escape
        // and the slash is plain. Turning each backslash-slash pair into a slash without regard to
        // this would leave one backslash, and the text would read as a/b.
        QTest::newRow("escaped backslash, then solidus") << QByteArray("[\"a\\\\/b\"]") << "a\\/b";
        QTest::newRow("escaped backslash, then escaped solidus")
            << QByteArray("[\"a\\\\\\/b\"]") << "a\\/b";
        // The code 005C stands for a backslash that is already text. It does not join with the
        // slash after it into another escape.
        QTest::newRow("backslash as a code") << QByteArray("[\"\\u005C/\"]") << "\\/";
        QTest::newRow("quote and solidus") << QByteArray("[\"\\\"\\/\\\"\"]") << "\"/\"";
        QTest::newRow("solidus last") << QByteArray("[\"x\\/\"]") << "x/";
    }
    void escapedSolidusAndOtherEscapesRead() {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(parse(json).toArray().first().toString(), text);
    }

    void notJsonKeepsItsOwnError_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // The offsets are those of the bytes as given, escaped solidi included.
        QTest::newRow("solidus outside a string")
            << QByteArray("[\"\\/\\/\",\\/]") << "illegal number at offset 8";
        // Three escaped slashes fill bytes 2 to 7, the next escape starts at 8, and byte 12 is the
        // G, the first character that is not hexadecimal.
        QTest::newRow("bad code after escaped solidi")
            << QByteArray("[\"\\/\\/\\/\\u12G4\"]") << "invalid escape sequence at offset 12";
        QTest::newRow("no value separator after escaped solidi")
            << QByteArray("[\"\\/\\/\\/\" 1]") << "missing value separator at offset 11";
        // The text is five bytes long, so offset 5 is its end: the backslash has nothing after it
        // to escape.
        QTest::newRow("backslash at the end")
            << QByteArray("[\"\\/\\") << "invalid escape sequence at offset 5";
    }
    // The parser's own reason and offset are passed on in parentheses after the general message,
    // so a user can find the place in the file.
    void notJsonKeepsItsOwnError() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        try {
            parse(json);
            QFAIL("parsed broken JSON");
        } catch (const DecodingError& e) {
            QCOMPARE(e.description(),
                     "data corrupted at the top level: the data is not valid JSON (" + error + ")");
        }
    }

    // Text that breaks off is reported with the same kind as a bad date or id, so callers need no
    // separate case for it. Only the start of the message is compared.
    void notJsonIsDataCorrupted() {
        try {
            JsonText::read("[{\"id\":");
            QFAIL("parsed broken JSON");
        } catch (const DecodingError& error) {
            QCOMPARE(error.kind(), DecodingError::Kind::dataCorrupted);
            QVERIFY(error.description().startsWith("data corrupted at the top level: the data is "
                                                   "not valid JSON"));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordJson)
#include "tst_recordjson.moc"
