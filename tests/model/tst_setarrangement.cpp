/*
 * Checks how the optional arrangement of an app set is stored, read back and refused when
 * malformed. plainSet() and the literal plainDocument are two forms of the same set without an
 * arrangement, and arrangedSet() adds three placements and both options to it. The tests push
 * these through AppStorage over an in-memory settings store, through AppSetTransfer, and through
 * RecordJson directly. Byte-for-byte comparisons pin the stored form of a set without an
 * arrangement, while the other tests cover the added key and its error messages.
 */
#include "MemorySettingsStore.h"
#include "model/AppSetTransfer.h"
#include "model/AppStorage.h"
#include "model/DecodingError.h"
#include "model/JsonReader.h"
#include "model/RecordJson.h"

#include <QTest>

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Must stay in step with plainDocument, field by field. The times are UTC, so 14:07:09 on 5 March
// 2024 is stored as 2024-03-05T14:07:09Z whatever zone the test runs in.
AppSet plainSet() {
    AppSet set;
    set.id = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    set.name = QStringLiteral("Work Apps");
    set.applications = {QStringLiteral("firefox-esr"), QStringLiteral("org.gnome.TextEditor")};
    set.launchOrder = AppSet::LaunchOrder::manual;
    set.lastLaunchDate = utc(2024, 3, 6, 9, 0, 0);
    set.creationDate = utc(2024, 3, 5, 14, 7, 9);
    set.launchConfigs = {{QStringLiteral("org.gnome.TextEditor"),
                          LaunchAction::files({QStringLiteral("/home/u/notes.txt")})}};
    return set;
}

// The document of plainSet() as every earlier version stored it.
const QByteArray plainDocument =
    R"([{"applications":["firefox-esr","org.gnome.TextEditor"],"creationDate":"2024-03-05T14:07:09Z",)"
    R"("id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","lastLaunchDate":"2024-03-06T09:00:00Z",)"
    R"("launchConfigs":[{"action":{"files":{"_0":["\/home\/u\/notes.txt"]}},)"
    R"("bundleId":"org.gnome.TextEditor"}],"launchOrder":"manual","name":"Work Apps"}])";

AppSet arrangedSet() {
    AppSet set = plainSet();
    AppPlacement browser;
    browser.bundleId = QStringLiteral("firefox-esr");
    browser.workspace = 2;
    browser.workspaceName = QStringLiteral("Web");
    browser.place = AppPlacement::Place::maximised;
    AppPlacement editor;
    editor.bundleId = QStringLiteral("org.gnome.TextEditor");
    editor.workspace = AppPlacement::currentWorkspace;
    editor.place = AppPlacement::Place::rect;
    // The negative x has to survive: the rect is stored as the array -10, 20, 800, 600.
    editor.rect = QRect(-10, 20, 800, 600);
    editor.monitor = QStringLiteral("HDMI-1");
    AppPlacement anywhere;
    // This id is not among the set's applications, so the round trip also shows that such a
    // placement is kept.
    anywhere.bundleId = QStringLiteral("org.gnome.Terminal");
    anywhere.place = AppPlacement::Place::rightHalf;
    set.arrangement.placements = {browser, editor, anywhere};
    set.arrangement.switchToFirstWorkspace = true;
    set.arrangement.inApplicationsMenu = true;
    return set;
}

// Saves into a fresh store and returns the raw bytes. The result of data() is dereferenced
// directly, so save() must have written the appSets key.
QByteArray stored(const QList<AppSet>& sets) {
    MemorySettingsStore settings;
    AppStorage(settings).save(sets);
    return *settings.data(QStringLiteral("appSets"));
}

} // namespace

// The slots share no members; each builds its own sets and stores, so they can run in any order or
// alone.
class TestSetArrangement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSetWithoutItIsStoredAsBefore() {
        QCOMPARE(stored({plainSet()}), plainDocument);
        // An option turned on and off again leaves no trace either.
        AppSet set = plainSet();
        set.arrangement.inApplicationsMenu = true;
        set.arrangement.inApplicationsMenu = false;
        // With the option back at false the encoder has to drop the whole arrangement key, judging
        // by the values, for the bytes to match.
        QCOMPARE(stored({set}), plainDocument);
    }

    void anEarlierDocumentReadsUnchanged() {
        MemorySettingsStore settings;
        settings.setValue(QStringLiteral("appSets"), plainDocument);
        AppStorage storage(settings);
        const QList<AppSet> sets = storage.load();
        QCOMPARE(sets, QList<AppSet>{plainSet()});
        // A missing arrangement key must decode to an empty arrangement, not to an error.
        QVERIFY(sets.first().arrangement.isEmpty());
        // Loading and saving again gives the same bytes, so an older document is not rewritten in
        // a new form.
        QCOMPARE(stored(sets), plainDocument);
    }

    void aSetWithItRoundTrips() {
        const AppSet set = arrangedSet();
        MemorySettingsStore settings;
        AppStorage storage(settings);
        AppSet other = plainSet();
        // A new id keeps the two sets distinct. The second has no arrangement and must not pick up
        // the first one's.
        other.id = QUuid::createUuid();
        storage.save({set, other});
        QCOMPARE(storage.load(), (QList<AppSet>{set, other}));
        // Exported and imported with the set.
        QCOMPARE(AppSetTransfer::decode(AppSetTransfer::encode(set)), set);
        QCOMPARE(AppSetTransfer::decodeAny(AppSetTransfer::encode(QList<AppSet>{set})),
                 QList<AppSet>{set});
    }

    void itsFormIsOneKeyBesideTheLaunchConfigurations() {
        const QJsonObject object = RecordJson::encode(arrangedSet(), DateForm::iso8601Utc);
        QVERIFY(object.contains("launchConfigs"));
        // The seven keys seen in plainDocument plus arrangement make eight, so a second added
        // top-level key would fail here.
        QCOMPARE(object.keys().size(), 8);
        const QJsonObject arrangement = object.value("arrangement").toObject();
        QCOMPARE(arrangement.value("switchToFirstWorkspace"), QJsonValue(true));
        QCOMPARE(arrangement.value("inApplicationsMenu"), QJsonValue(true));
        const QJsonArray placements = arrangement.value("placements").toArray();
        // Whole objects are compared, so fields that were not set must be absent: there is no rect
        // or monitor key here.
        QCOMPARE(placements.at(0).toObject(), (QJsonObject{{"bundleId", "firefox-esr"},
                                                           {"workspace", 2},
                                                           {"workspaceName", "Web"},
                                                           {"place", "maximised"}}));
        // AppPlacement::currentWorkspace is written as the word "current", not as a number.
        QCOMPARE(placements.at(1).toObject(), (QJsonObject{{"bundleId", "org.gnome.TextEditor"},
                                                           {"workspace", "current"},
                                                           {"place", "rect"},
                                                           {"rect", QJsonArray{-10, 20, 800, 600}},
                                                           {"monitor", "HDMI-1"}}));
        // A workspace that was never set leaves its key out, which keeps it distinct from
        // "current".
        QCOMPARE(placements.at(2).toObject(),
                 (QJsonObject{{"bundleId", "org.gnome.Terminal"}, {"place", "rightHalf"}}));
    }

    // Each row is one placement and the full message expected for it. The index is 0 throughout
    // because the test wraps the placement in an array of one.
    void badPlacementsFailWithTheirPath_data() {
        QTest::addColumn<QJsonObject>("placement");
        QTest::addColumn<QString>("message");
        QTest::newRow("workspace 0") << QJsonObject{{"bundleId", "a"}, {"workspace", 0}}
                                     << "data corrupted at arrangement.placements[0].workspace: "
                                        "workspaces are numbered from 1";
        QTest::newRow("fractional workspace")
            << QJsonObject{{"bundleId", "a"}, {"workspace", 1.5}}
            << "data corrupted at arrangement.placements[0].workspace: expected a whole number, "
               "found 1.5";
        QTest::newRow("unknown workspace word")
            << QJsonObject{{"bundleId", "a"}, {"workspace", "next"}}
            << R"(data corrupted at arrangement.placements[0].workspace: unknown workspace "next")";
        QTest::newRow("unknown place")
            << QJsonObject{{"bundleId", "a"}, {"place", "middle"}}
            << R"(data corrupted at arrangement.placements[0].place: unknown place "middle")";
        // All four numbers are present, but a width of 0 beside a height of 5 is not a size.
        QTest::newRow("rect without a size")
            << QJsonObject{{"bundleId", "a"}, {"place", "rect"}, {"rect", QJsonArray{0, 0, 0, 5}}}
            << "data corrupted at arrangement.placements[0].rect: expected x, y, width and "
               "height, with a size";
        // The path stops at the placement because there is no rect value to point to; the row
        // above goes on to .rect.
        QTest::newRow("rect missing") << QJsonObject{{"bundleId", "a"}, {"place", "rect"}}
                                      << R"(key "rect" not found at arrangement.placements[0])";
    }
    void badPlacementsFailWithTheirPath() {
        QFETCH(QJsonObject, placement);
        QFETCH(QString, message);
        // Starting from a valid encoded set leaves the inserted placement as the one thing wrong.
        QJsonObject object = RecordJson::encode(plainSet(), DateForm::iso8601Utc);
        object.insert("arrangement", QJsonObject{{"placements", QJsonArray{placement}}});
        try {
            RecordJson::decodeAppSet(JsonReader(object), DateForm::iso8601Utc);
            // Reached when decoding does not throw, so a bad placement that is accepted fails the
            // test instead of passing silently.
            QFAIL("decoded a bad placement");
        } catch (const DecodingError& error) {
            QCOMPARE(error.description(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestSetArrangement)
#include "tst_setarrangement.moc"
