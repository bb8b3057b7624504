/*
 * Writes sets as JSON text by appending to one byte array. write() frames the array and calls
 * appendSet for each set, which builds on the small helpers for strings, ids and dates.
 * AppSetsTextReader matches the same key literals byte for byte, so a change of key order or
 * spacing here must be made there too, or its fast reading fails.
 */
#include "AppSetsText.h"

#include "JsonText.h"
#include "RecordJson.h"
#include "StorableDates.h"

#include <QJsonArray>

namespace AppSetsText {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

// Printable ASCII other than the quote and backslash stands for itself
// (a '/' escaped): anything else is left to the JSON writer.
void appendString(QByteArray& out, const QString& text) {
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    const qsizetype start = out.size();
    // For a/b this makes room for 8 bytes, of which the quoted text with its escaped slash takes
    // 6; the last truncate drops the rest.
    out.resize(start + 2 * size + 2); // room for every character escaped
    char* to = out.data() + start;
    *to++ = '"';
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t ch = chars[i];
        if (ch < 0x20 || ch >= 0x7F || ch == u'"' || ch == u'\\') {
            // The writer's own escaping, for the rare texts that need it.
            out.truncate(start);
            const QByteArray escaped = JsonText::write(QJsonArray{text});
            out.append(escaped.constData() + 1, escaped.size() - 2); // without [ and ]
            return;
        }
        if (ch == u'/')
            *to++ = '\\';
        *to++ = char(ch);
    }
    *to++ = '"';
    out.truncate(to - out.constData());
}

void appendStrings(QByteArray& out, const QStringList& items) {
    out += '[';
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        appendString(out, items.at(i));
    }
    out += ']';
}

void appendUuid(QByteArray& out, const QUuid& id) {
    // Upper-case hex, without braces.
    const QByteArray raw = id.toRfc4122();
    out += '"';
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += hexDigits[(uchar(raw[i]) >> 4) & 0xF];
        out += hexDigits[uchar(raw[i]) & 0xF];
    }
    out += '"';
}

// Fills from the right and pads with zeros: 7 at width 2 gives 07. The value must not be negative,
// the width is at most 20, and digits beyond the width are lost.
void appendDigits(QByteArray& out, qint64 value, int width) {
    char digits[20];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

// yyyy-MM-ddTHH:mm:ssZ in UTC, whole seconds, for a storable date.
void appendDate(QByteArray& out, const QDateTime& date) {
    constexpr qint64 msPerDay = 86'400'000;
    const qint64 ms = date.toMSecsSinceEpoch();
    // Rounds down before 1970 too, so the time of day is never negative: -1 ms gives day -1 and
    // 86399 seconds, which is 23:59:59.
    const qint64 day = ms >= 0 ? ms / msPerDay : -((-ms + msPerDay - 1) / msPerDay);
    const qint64 seconds = (ms - day * msPerDay) / 1000;
    // Days since 1970-01-01 to the civil date (proleptic Gregorian).
    const qint64 z = day + 719468;
    // The count now starts at 1 March of year 0, so a leap day falls at the end of its year. An
    // era is 400 years of 146097 days, rounded down for negative counts.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, so 10 and 11 are January and February of the next calendar
    // year. 1970-01-01 gives dayOfYear 306, mp 10, day 1, month 1 and year 1969 + 1.
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    const qint64 dayOfMonth = dayOfYear - (153 * mp + 2) / 5 + 1;
    const qint64 month = mp < 10 ? mp + 3 : mp - 9;
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    out += '"';
    appendDigits(out, year, 4);
    out += '-';
    appendDigits(out, month, 2);
    out += '-';
    appendDigits(out, dayOfMonth, 2);
    out += 'T';
    appendDigits(out, seconds / 3600, 2);
    out += ':';
    appendDigits(out, seconds / 60 % 60, 2);
    out += ':';
    appendDigits(out, seconds % 60, 2);
    out += "Z\"";
}

} // namespace

void appendSet(QByteArray& out, const AppSet& set) {
    // A set that arranges the desktop (few do) is written by the JSON writer,
    // as is one with a date it refuses, with the reason.
    if (!set.arrangement.isEmpty() || !StorableDates::contains(set.creationDate) ||
        (set.lastLaunchDate && !StorableDates::contains(*set.lastLaunchDate))) {
        out += JsonText::write(RecordJson::encode(set, DateForm::iso8601Utc));
        return;
    }
    // The keys in the order the JSON writer sorts them.
    out += "{\"applications\":";
    appendStrings(out, set.applications);
    out += ",\"creationDate\":";
    appendDate(out, set.creationDate);
    out += ",\"id\":";
    appendUuid(out, set.id);
    // An unset flag or launch date leaves its key out, and the reader takes the absence as unset.
    if (set.isExpanded)
        out += *set.isExpanded ? ",\"isExpanded\":true" : ",\"isExpanded\":false";
    if (set.lastLaunchDate) {
        out += ",\"lastLaunchDate\":";
        appendDate(out, *set.lastLaunchDate);
    }
    out += ",\"launchConfigs\":[";
    for (qsizetype i = 0; i < set.launchConfigs.size(); ++i) {
        const AppLaunchConfig& config = set.launchConfigs.at(i);
        if (i > 0)
            out += ',';
        out += config.action.kind() == LaunchAction::Kind::files ? "{\"action\":{\"files\":{\"_0\":"
                                                                 : "{\"action\":{\"urls\":{\"_0\":";
        appendStrings(out, config.action.items());
        out += "}},\"bundleId\":";
        appendString(out, config.bundleId);
        out += '}';
    }
    out += "],\"launchOrder\":";
    // A kept unknown order takes precedence over launchOrder; the text reader then declines the
    // document and leaves it to the JSON reader.
    appendString(out, set.storedLaunchOrder.value_or(launchOrderText(set.launchOrder)));
    out += ",\"name\":";
    appendString(out, set.name);
    out += '}';
}

QByteArray write(const QList<AppSet>& sets, std::vector<AppSetsTextReader::SetSpan>* spans) {
    QByteArray out;
    out.reserve(sets.size() * 320 + 2);
    out += '[';
    if (spans) {
        spans->clear();
        spans->reserve(size_t(sets.size()));
    }
    for (qsizetype i = 0; i < sets.size(); ++i) {
        if (i > 0)
            out += ',';
        // Taken after the comma, so a span covers the object alone and neighbouring spans lie one
        // byte apart.
        const qsizetype start = out.size();
        appendSet(out, sets.at(i));
        if (spans)
            spans->push_back({start, out.size() - start});
    }
    out += ']';
    return out;
}

} // namespace AppSetsText
