// The direct reading of the stored sets' document must give what the JSON
// reader gives for every document it takes, and take the documents the
// program writes for plain sets.
#include "RandomText.h"
#include "model/AppSetsText.h"
#include "model/AppSetsTextReader.h"
#include "model/DecodingError.h"
#include "model/JsonReader.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"

#include <QTest>

namespace {
std::optional<QList<AppSet>> readByJson(const QByteArray& text) {
    try {
        return RecordJson::decodeAppSets(JsonReader(JsonText::read(text)), DateForm::iso8601Utc);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

QDateTime randomDate(QRandomGenerator& random) {
    // Whole seconds from the year 1 to 9999, as the store keeps them.
    const qint64 first = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 last =
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC).toSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(first + qint64(random.bounded(double(last - first))),
                                         Qt::UTC);
}

// Names and paths with what JSON escapes, non-ASCII text, slashes and quotes.
QList<AppSet> randomSets(QRandomGenerator& random) {
    static const QStringList alphabet = QStringLiteral("aZ09 _-./:\\\"\u00e9\u2713\t\n\x01\x7f")
                                            .split(QString(), Qt::SkipEmptyParts)
                                        << QStringLiteral("\U0001F600");
    static const QStringList orders{"alphabetical", "manual", "mostRecent"};
    // IDs, files and lists of them that recur from set to set, as a user's
    // sets name the same applications and open the same files.
    const QStringList recurring{randomText(random, alphabet, 8), randomText(random, alphabet, 8)};
    const auto applicationId = [&] {
        return random.bounded(2) == 0 ? recurring.at(random.bounded(2))
                                      : randomText(random, alphabet, 8);
    };
    const QStringList recurringItems{randomText(random, alphabet, 6), recurring.at(0)};
    QList<AppSet> sets;
    for (int i = int(random.bounded(5)); i > 0; --i) {
        QStringList apps;
        for (int j = int(random.bounded(4)); j > 0; --j)
            apps << applicationId();
        AppSet set = AppSet::create(randomText(random, alphabet, 10), apps, randomDate(random));
        set.launchOrder = *launchOrderFromText(orders.at(random.bounded(3)));
        if (random.bounded(3) == 0)
            set.isExpanded = random.bounded(2) == 0;
        if (random.bounded(2) == 0)
            set.lastLaunchDate = randomDate(random);
        for (int j = int(random.bounded(3)); j > 0; --j) {
            const QStringList items =
                random.bounded(2) == 0
                    ? recurringItems
                    : QStringList{randomText(random, alphabet, 6), applicationId()};
            set.launchConfigs.append({applicationId(), random.bounded(2) == 0
                                                           ? LaunchAction::files(items)
                                                           : LaunchAction::urls(items)});
        }
        sets << set;
    }
    return sets;
}

// Equal, and with dates of the same kind: QDateTime's == compares instants only.
void compareSets(const QList<AppSet>& ours, const QList<AppSet>& theirs) {
    QCOMPARE(ours, theirs);
    for (qsizetype i = 0; i < ours.size(); ++i) {
        QCOMPARE(ours[i].creationDate.timeSpec(), theirs[i].creationDate.timeSpec());
        if (ours[i].lastLaunchDate)
            QCOMPARE(ours[i].lastLaunchDate->timeSpec(), theirs[i].lastLaunchDate->timeSpec());
    }
}
} // namespace

class TestAppSetsTextReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsWhatTheJsonReaderReads() {
        // Every written document is taken; one cut short, with a byte changed
        // or with one more, is taken only where it reads as the JSON reader has it.
        QRandomGenerator random(19);
        for (int round = 0; round < 400; ++round) {
            const QByteArray text = AppSetsText::write(randomSets(random));
            const std::optional<QList<AppSet>> ours = AppSetsTextReader::read(text);
            QVERIFY(ours);
            compareSets(*ours, *readByJson(text));

            QByteArray changed = text;
            const qsizetype at = random.bounded(changed.size());
            const char ch = " \"\\,:{}[]/0aZu\xc3"[random.bounded(15)];
            if (random.bounded(2) == 0)
                changed[at] = ch;
            else
                changed.insert(at, ch);
            for (const QByteArray& other : {changed, text.left(random.bounded(text.size()))}) {
                const std::optional<QList<AppSet>> read = AppSetsTextReader::read(other);
                if (!read)
                    continue;
                const std::optional<QList<AppSet>> theirs = readByJson(other);
                QVERIFY2(theirs, other.constData());
                compareSets(*read, *theirs);
            }
        }
    }

    // What the plain reading leaves to the JSON reader, which keeps or refuses it.
    void documentsInOtherFormsGoToTheJsonReader_data() {
        QTest::addColumn<QByteArray>("text");
        const QByteArray set = R"({"applications":["a"],"creationDate":"2024-03-05T14:07:09Z",)"
                               R"("id":"0F6B3E3C-5A4B-4A4B-9C4B-0F6B3E3C5A4B",)"
                               R"("launchConfigs":[],"launchOrder":"ORDER","name":"W"})";
        const auto with = [&set](const char* from, const char* to) {
            return '[' + QByteArray(set).replace("ORDER", "manual").replace(from, to) + ']';
        };
        QTest::newRow("a newer version's launch order")
            << '[' + QByteArray(set).replace("ORDER", "byPriority") + ']';
        QTest::newRow("a space") << with(R"(,"name")", R"(, "name")");
        QTest::newRow("a key this version does not know")
            << with(R"("name":"W")", R"("name":"W","rank":1)");
        QTest::newRow("keys in another order")
            << with(R"("launchOrder":"manual","name":"W")", R"("name":"W","launchOrder":"manual")");
        QTest::newRow("no last launch") << with(R"("id")", R"("lastLaunchDate":null,"id")");
        QTest::newRow("midnight as 24:00") << with("14:07:09Z", "24:00:00Z");
        QTest::newRow("an arrangement")
            << with(R"("creationDate")", R"("arrangement":{},"creationDate")");
    }
    void documentsInOtherFormsGoToTheJsonReader() {
        QFETCH(QByteArray, text);
        QVERIFY(!AppSetsTextReader::read(text));
    }
};

QTEST_GUILESS_MAIN(TestAppSetsTextReader)
#include "tst_appsetstextreader.moc"
