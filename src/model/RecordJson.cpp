/*
 * Turns records into JSON values and back. The encode overloads nest as the records do: a list
 * encodes its sets, and a set its launch configs and arrangement. Decoding walks the same tree
 * through JsonReader, taking keys that may be absent with optionalMember(), so a key changed on
 * one side must change on the other. Dates have two forms, and a document must be read in the form
 * it was written in. The only state kept between calls is the list of unknown launch orders
 * already logged.
 */
#include "RecordJson.h"

#include "AppStorageError.h"
#include "JsonReader.h"
#include "StorableDates.h"
#include "platform/LogChannel.h"

#include <QMutex>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace RecordJson {

namespace {

// Encoding and decoding share these constants, so renaming one changes both at once, but documents
// already stored keep the old key.
const QString filesKey = QStringLiteral("files");
const QString urlsKey = QStringLiteral("urls");
const QString payloadKey = QStringLiteral("_0");

const QString arrangementKey = QStringLiteral("arrangement");
const QString currentWorkspaceText = QStringLiteral("current");

// Subtracted from Unix seconds in the referenceSeconds form: a date exactly this many seconds
// after the Unix epoch is written as 0, an earlier one as a negative number.
constexpr double referenceDateOffset = 978307200.0;

// Qt decodes a percent-encoded noncharacter (U+FFFF, U+FDD0, ...) into
// replacement characters, so a path holding one would not read back: such a
// character is written as it is, which JSON carries, and the rest as encoded.
QString urlText(const QUrl& url) {
    QString encoded = url.toString(QUrl::FullyEncoded);
    // Without a percent sign nothing was encoded, so there is no noncharacter to put back.
    if (!encoded.contains(u'%'))
        return encoded;
    // Goes by code points rather than UTF-16 units, because noncharacters such as U+1FFFF take two
    // units in a QString.
    for (const char32_t c : url.path(QUrl::FullyDecoded).toUcs4()) {
        if (!QChar::isNonCharacter(c))
            continue;
        const QString raw = QString::fromUcs4(&c, 1);
        // For U+FFFF the UTF-8 bytes are EF BF BF, so "%EF%BF%BF" becomes the character itself.
        // Every occurrence is replaced at once, so meeting the same character again changes
        // nothing.
        encoded.replace(QString::fromLatin1(raw.toUtf8().toPercentEncoding()), raw);
    }
    return encoded;
}

// Every date written goes through here. The stored form refuses one it could
// not read back rather than write it: one such date would make the whole
// document unreadable.
QJsonValue encodeDate(const QDateTime& date, DateForm form, const AppSet& set, const char* key) {
    // Only the text form has a four-digit year to overflow; the seconds form is a plain number and
    // takes dates outside that range.
    if (form == DateForm::iso8601Utc && !StorableDates::contains(date))
        throw AppStorageError(
            AppStorageError::Kind::encodingFailed,
            QStringLiteral("the %1 of app set \"%2\" (%3) is outside the years 0001 to 9999")
                .arg(QLatin1String(key), set.name,
                     date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"))));
    // Dividing by 1000.0 keeps the milliseconds as a fraction: 500 ms past the reference date is
    // written as 0.5.
    if (form == DateForm::referenceSeconds)
        return date.toMSecsSinceEpoch() / 1000.0 - referenceDateOffset;
    // The quoted Z is plain text in the format, so the date must be converted to UTC first or
    // local time would be labelled as UTC. Milliseconds are dropped: 12:00:00.900 is written as
    // 12:00:00Z.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Read in both directions: placeText() looks up the name, decodePlacement() the value. A new Place
// needs a row here to be written by name and read back.
constexpr std::pair<AppPlacement::Place, const char*> placeNames[] = {
    {AppPlacement::Place::none, "none"},         {AppPlacement::Place::maximised, "maximised"},
    {AppPlacement::Place::leftHalf, "leftHalf"}, {AppPlacement::Place::rightHalf, "rightHalf"},
    {AppPlacement::Place::rect, "rect"},
};

QString placeText(AppPlacement::Place place) {
    for (const auto& [value, name] : placeNames) {
        if (value == place)
            return QString::fromLatin1(name);
    }
    return {};
}

// Used for workspace numbers and rectangle sides. 2.5 fails because trunc gives 2, and 1000001
// fails the bound while 1000000 passes. The bound comes before the cast, since converting a double
// that does not fit an int is undefined. Negative numbers pass, so callers check the sign where it
// matters.
int wholeNumber(const JsonReader& reader) {
    const double number = reader.number();
    if (number != std::trunc(number) || std::abs(number) > 1e6)
        reader.failCorrupted(QStringLiteral("expected a whole number, found %1").arg(number));
    return int(number);
}

// Once per value and process: a store is read again on every outside change.
void logUnknownOrder(const QString& order) {
    static QMutex mutex;
    static QSet<QString> logged;
    // Held over both the lookup and the insert, so two threads that read the same store at once
    // still log an order only once.
    const QMutexLocker locker(&mutex);
    if (logged.contains(order))
        return;
    logged.insert(order);
    qCWarning(trovendaleLog).noquote()
        << QStringLiteral("Launch order \"%1\" is unknown to this version; such sets launch "
                          "alphabetically and keep it")
               .arg(order);
}

} // namespace

// The kind becomes the key and the items sit one level below it: a files action with "/a.txt"
// gives {"files":{"_0":["/a.txt"]}}. decodeLaunchAction() tells the kind by which key is present.
QJsonObject encode(const LaunchAction& action) {
    const QString key = action.kind() == LaunchAction::Kind::files ? filesKey : urlsKey;
    return {{key, QJsonObject{{payloadKey, QJsonArray::fromStringList(action.items())}}}};
}

QJsonObject encode(const AppLaunchConfig& config) {
    return {{QStringLiteral("bundleId"), config.bundleId},
            {QStringLiteral("action"), encode(config.action)}};
}

// Optional parts are left out when unset, and decodePlacement() then leaves them as a fresh
// AppPlacement has them.
QJsonObject encode(const AppPlacement& placement) {
    QJsonObject object{{QStringLiteral("bundleId"), placement.bundleId}};
    if (placement.workspace) {
        // currentWorkspace is a marker in memory, not a workspace number, so it is written as
        // text; decodePlacement() tells the two apart by their JSON type.
        if (*placement.workspace == AppPlacement::currentWorkspace)
            object.insert(QStringLiteral("workspace"), currentWorkspaceText);
        else
            object.insert(QStringLiteral("workspace"), *placement.workspace);
    }
    if (!placement.workspaceName.isEmpty())
        object.insert(QStringLiteral("workspaceName"), placement.workspaceName);
    if (placement.place != AppPlacement::Place::none)
        object.insert(QStringLiteral("place"), placeText(placement.place));
    // The rectangle and its monitor count only for this place; values held beside another place
    // are not written. QRect(10, 20, 800, 600) becomes [10,20,800,600], the order
    // decodePlacement() expects.
    if (placement.place == AppPlacement::Place::rect) {
        const QRect& r = placement.rect;
        object.insert(QStringLiteral("rect"), QJsonArray{r.x(), r.y(), r.width(), r.height()});
        if (!placement.monitor.isEmpty())
            object.insert(QStringLiteral("monitor"), placement.monitor);
    }
    return object;
}

// Both switches are written even when false. Whether an arrangement is stored at all is decided by
// the caller, which skips an empty one.
QJsonObject encode(const SetArrangement& arrangement) {
    QJsonArray placements;
    for (const auto& placement : arrangement.placements)
        placements.append(encode(placement));
    return {{QStringLiteral("placements"), placements},
            {QStringLiteral("switchToFirstWorkspace"), arrangement.switchToFirstWorkspace},
            {QStringLiteral("inApplicationsMenu"), arrangement.inApplicationsMenu}};
}

QJsonObject encode(const AppSet& set, DateForm dates) {
    QJsonArray configs;
    for (const auto& config : set.launchConfigs)
        configs.append(encode(config));
    // An order that could not be understood when read goes out again as its original text from
    // storedLaunchOrder, which takes precedence over launchOrder.
    QJsonObject object{
        {QStringLiteral("id"), uuidText(set.id)},
        {QStringLiteral("name"), set.name},
        {QStringLiteral("applications"), QJsonArray::fromStringList(set.applications)},
        {QStringLiteral("launchOrder"),
         set.storedLaunchOrder.value_or(launchOrderText(set.launchOrder))},
        {QStringLiteral("creationDate"), encodeDate(set.creationDate, dates, set, "creationDate")},
        {QStringLiteral("launchConfigs"), configs},
    };
    if (set.lastLaunchDate)
        object.insert(QStringLiteral("lastLaunchDate"),
                      encodeDate(*set.lastLaunchDate, dates, set, "lastLaunchDate"));
    // An unset value differs from false: unset leaves the key out, false is written, and
    // decodeAppSet() restores either.
    if (set.isExpanded)
        object.insert(QStringLiteral("isExpanded"), *set.isExpanded);
    // Optional, so that a set without it is stored as before and a version
    // that does not know it still reads the set.
    if (!set.arrangement.isEmpty())
        object.insert(arrangementKey, encode(set.arrangement));
    return object;
}

// The icon is not written, because decodeAppInfo() makes it again from the URL.
QJsonObject encode(const AppInfo& info) {
    QJsonObject object{
        {QStringLiteral("id"), uuidText(info.id)},
        {QStringLiteral("name"), info.name},
        {QStringLiteral("bundleIdentifier"), info.bundleIdentifier},
    };
    if (info.url)
        object.insert(QStringLiteral("url"), urlText(*info.url));
    if (info.version)
        object.insert(QStringLiteral("version"), *info.version);
    return object;
}

// A date that cannot be stored raises out of the loop, so the caller gets no array at all rather
// than one with a set missing.
QJsonArray encode(const QList<AppSet>& sets, DateForm dates) {
    QJsonArray array;
    for (const auto& set : sets)
        array.append(encode(set, dates));
    return array;
}

QJsonArray encode(const QList<AppInfo>& infos) {
    QJsonArray array;
    for (const auto& info : infos)
        array.append(encode(info));
    return array;
}

LaunchAction decodeLaunchAction(const JsonReader& reader) {
    const QJsonObject object = reader.object();
    const bool hasFiles = object.contains(filesKey);
    const bool hasUrls = object.contains(urlsKey);
    // Equal flags mean both keys or neither, so one comparison refuses {} as well as an object
    // with "files" and "urls" together.
    if (hasFiles == hasUrls)
        reader.failTypeMismatch(QStringLiteral("Invalid number of keys found, expected one."));
    const QString key = hasFiles ? filesKey : urlsKey;
    const QStringList items = reader.member(key).member(payloadKey).stringList();
    return hasFiles ? LaunchAction::files(items) : LaunchAction::urls(items);
}

AppLaunchConfig decodeLaunchConfig(const JsonReader& reader) {
    return {reader.member(QStringLiteral("bundleId")).string(),
            decodeLaunchAction(reader.member(QStringLiteral("action")))};
}

AppPlacement decodePlacement(const JsonReader& reader) {
    AppPlacement placement;
    placement.bundleId = reader.member(QStringLiteral("bundleId")).string();
    if (const auto workspace = reader.optionalMember(QStringLiteral("workspace"))) {
        // The JSON type decides the meaning: text must be exactly "current", and anything else
        // must be a whole number from 1. So 2 is accepted, while "2" in quotes and 0 are refused.
        if (workspace->value().isString()) {
            if (workspace->string() != currentWorkspaceText)
                workspace->failCorrupted(
                    QStringLiteral("unknown workspace \"%1\"").arg(workspace->string()));
            placement.workspace = AppPlacement::currentWorkspace;
        } else {
            placement.workspace = wholeNumber(*workspace);
            if (*placement.workspace < 1)
                workspace->failCorrupted(QStringLiteral("workspaces are numbered from 1"));
        }
    }
    if (const auto name = reader.optionalMember(QStringLiteral("workspaceName")))
        placement.workspaceName = name->string();
    if (const auto place = reader.optionalMember(QStringLiteral("place"))) {
        const QString text = place->string();
        const auto known =
            std::find_if(std::begin(placeNames), std::end(placeNames), [&text](const auto& entry) {
                return text == QLatin1String(entry.second);
            });
        // Stricter than for launch orders: an unknown place raises, where decodeAppSet() keeps an
        // unknown order and goes on.
        if (known == std::end(placeNames))
            place->failCorrupted(QStringLiteral("unknown place \"%1\"").arg(text));
        placement.place = known->first;
    }
    // With this place the rectangle is required; with another, "rect" and "monitor" are not even
    // looked at.
    if (placement.place == AppPlacement::Place::rect) {
        const JsonReader rect = reader.member(QStringLiteral("rect"));
        const QList<int> sides = rect.list<int>(wholeNumber);
        // The count is tested first, so sides[2] and sides[3] are read only when they exist. Only
        // width and height must be positive; x and y may be negative.
        if (sides.size() != 4 || sides[2] <= 0 || sides[3] <= 0)
            rect.failCorrupted(QStringLiteral("expected x, y, width and height, with a size"));
        placement.rect = QRect(sides[0], sides[1], sides[2], sides[3]);
        if (const auto monitor = reader.optionalMember(QStringLiteral("monitor")))
            placement.monitor = monitor->string();
    }
    return placement;
}

// Every key may be missing: {} gives an empty arrangement, which encoding the set then leaves out.
SetArrangement decodeArrangement(const JsonReader& reader) {
    SetArrangement arrangement;
    if (const auto placements = reader.optionalMember(QStringLiteral("placements")))
        arrangement.placements = placements->list<AppPlacement>(decodePlacement);
    if (const auto option = reader.optionalMember(QStringLiteral("switchToFirstWorkspace")))
        arrangement.switchToFirstWorkspace = option->boolean();
    if (const auto menu = reader.optionalMember(QStringLiteral("inApplicationsMenu")))
        arrangement.inApplicationsMenu = menu->boolean();
    return arrangement;
}

// `dates` must match the form used for writing, since one form is a number and the other text. A
// field that fails to decode raises, so no half-filled set is returned.
AppSet decodeAppSet(const JsonReader& reader, DateForm dates) {
    AppSet set;
    set.id = reader.member(QStringLiteral("id")).uuid();
    set.name = reader.member(QStringLiteral("name")).string();
    set.applications = reader.member(QStringLiteral("applications")).stringList();
    const QString order = reader.member(QStringLiteral("launchOrder")).string();
    if (const auto launchOrder = launchOrderFromText(order)) {
        set.launchOrder = *launchOrder;
    } else {
        // A newer version's order: this one launches alphabetically, and
        // keeps the text for the version that knows it.
        set.storedLaunchOrder = order;
        logUnknownOrder(order);
    }
    if (const auto last = reader.optionalMember(QStringLiteral("lastLaunchDate")))
        set.lastLaunchDate = last->date(dates);
    set.creationDate = reader.member(QStringLiteral("creationDate")).date(dates);
    if (const auto expanded = reader.optionalMember(QStringLiteral("isExpanded")))
        set.isExpanded = expanded->boolean();
    set.launchConfigs =
        reader.member(QStringLiteral("launchConfigs")).list<AppLaunchConfig>(decodeLaunchConfig);
    if (const auto arrangement = reader.optionalMember(arrangementKey))
        set.arrangement = decodeArrangement(*arrangement);
    return set;
}

AppInfo decodeAppInfo(const JsonReader& reader) {
    AppInfo info;
    info.id = reader.member(QStringLiteral("id")).uuid();
    info.name = reader.member(QStringLiteral("name")).string();
    info.bundleIdentifier = reader.member(QStringLiteral("bundleIdentifier")).string();
    // Must be read before the icon is made, which uses the local path of this URL, or a null
    // string when there is none.
    if (const auto url = reader.optionalMember(QStringLiteral("url")))
        info.url = url->url();
    if (const auto version = reader.optionalMember(QStringLiteral("version")))
        info.version = version->string();
    // The icon is where the entry's image comes from; nothing is read here.
    info.icon = AppIcon::forFile(info.url ? info.url->toLocalFile() : QString());
    return info;
}

QList<AppSet> decodeAppSets(const JsonReader& reader, DateForm dates) {
    // list() hands its function only the element, so the lambda carries the date form along;
    // decodeAppInfos() needs none and passes its function directly.
    return reader.list<AppSet>(
        [dates](const JsonReader& element) { return decodeAppSet(element, dates); });
}

QList<AppInfo> decodeAppInfos(const JsonReader& reader) {
    return reader.list<AppInfo>(decodeAppInfo);
}

} // namespace RecordJson
