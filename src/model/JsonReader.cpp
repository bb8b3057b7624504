#include "JsonReader.h"

#include "DecodingError.h"
#include "StorableDates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringView>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

const char* typeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a Bool";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a string";
    case QJsonValue::Array:
        return "an array";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        break;
    }
    return "nothing";
}

// The 8-4-4-4-12 hexadecimal form of a UUID, without braces. One line feed
// after it is let through, as stored files have always been read.
bool isUuidText(QStringView text) {
    if (text.size() == 37 && text.back() == u'\n')
        text.chop(1);
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (ch != u'-')
                return false;
        } else if (!((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') ||
                     (ch >= u'A' && ch <= u'F'))) {
            return false;
        }
    }
    return true;
}

// Only letters, digits and the URL syntax's own delimiters: text that both of
// QUrl's modes read alike (the tolerant one corrects spaces, '%' and a few
// other characters that the strict one refuses, and is the faster).
constexpr std::array<bool, 128> plainUrlCharacters = [] {
    std::array<bool, 128> plain{};
    for (char c = 'a'; c <= 'z'; ++c)
        plain[size_t(c)] = true;
    for (char c = 'A'; c <= 'Z'; ++c)
        plain[size_t(c)] = true;
    for (char c = '0'; c <= '9'; ++c)
        plain[size_t(c)] = true;
    for (const char c : std::string_view("-._~/:@!$&'()*+,;=?#"))
        plain[size_t(c)] = true;
    return plain;
}();

bool hasOnlyPlainUrlCharacters(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar ch) {
        return ch.unicode() < plainUrlCharacters.size() && plainUrlCharacters[ch.unicode()];
    });
}

// Seconds between 1970-01-01 and 2001-01-01, the reference date of transferred sets.
constexpr double referenceDateOffset = 978307200.0;

} // namespace

JsonReader::JsonReader(QJsonValue value, QString codingPath)
    : m_value(std::move(value)), m_key(std::move(codingPath)) {}

JsonReader::JsonReader(QJsonValue value, const JsonReader* parent, QString key, qsizetype index)
    : m_value(std::move(value)), m_parent(parent), m_key(std::move(key)), m_index(index) {}

QString JsonReader::codingPath() const {
    if (!m_parent)
        return m_key;
    const QString outer = m_parent->codingPath();
    if (m_index >= 0)
        return outer + QStringLiteral("[%1]").arg(m_index);
    return outer.isEmpty() ? m_key : outer + u'.' + m_key;
}

QJsonObject JsonReader::object() const {
    if (!m_value.isObject())
        failExpected("an object");
    return m_value.toObject();
}

bool JsonReader::has(const QString& key) const {
    return object().contains(key);
}

JsonReader JsonReader::member(const QString& key) const {
    const QJsonObject obj = object();
    const auto found = obj.constFind(key);
    if (found == obj.constEnd())
        throw DecodingError(DecodingError::Kind::keyNotFound, codingPath(), key);
    return JsonReader(found.value(), this, key);
}

std::optional<JsonReader> JsonReader::optionalMember(const QString& key) const {
    const QJsonObject obj = object();
    const QJsonValue value = obj.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return JsonReader(value, this, key);
}

QString JsonReader::string() const {
    if (!m_value.isString())
        failExpected("a string");
    return m_value.toString();
}

bool JsonReader::boolean() const {
    if (!m_value.isBool())
        failExpected("a Bool");
    return m_value.toBool();
}

double JsonReader::number() const {
    if (!m_value.isDouble())
        failExpected("a number");
    return m_value.toDouble();
}

std::optional<QUuid> JsonReader::uuidFrom(const QString& text) {
    if (!isUuidText(text))
        return std::nullopt;
    return QUuid::fromString(text);
}

std::optional<QUrl> JsonReader::urlFrom(const QString& text) {
    // A lone surrogate (an escape such as \udcaf) names no character: the
    // URL would be written back in another form than it was read.
    if (!text.isValidUtf16())
        return std::nullopt;
    QUrl url(text, hasOnlyPlainUrlCharacters(text) ? QUrl::TolerantMode : QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

QUuid JsonReader::uuid() const {
    const QString text = string();
    const auto uuid = uuidFrom(text);
    if (!uuid)
        failCorrupted(QStringLiteral("\"%1\" is not a UUID").arg(text));
    return *uuid;
}

QUrl JsonReader::url() const {
    const QString text = string();
    auto url = urlFrom(text);
    if (!url)
        failCorrupted(QStringLiteral("\"%1\" is not a valid URL").arg(text));
    return std::move(*url);
}

QDateTime JsonReader::date(DateForm form) const {
    if (form == DateForm::referenceSeconds) {
        // Checked before the conversion: a number past the years the stored
        // form can write would overflow it or come back as another date.
        const double seconds = number();
        const double msecs = std::round((seconds + referenceDateOffset) * 1000.0);
        if (!(msecs >= double(StorableDates::firstMSecs) &&
              msecs <= double(StorableDates::lastMSecs)))
            failCorrupted(QStringLiteral("%1 seconds after 2001-01-01T00:00:00Z is not a date in "
                                         "the years 0001 to 9999")
                              .arg(QString::number(seconds, 'g', QLocale::FloatingPointShortest)));
        return QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC);
    }
    static const QRegularExpression iso(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    const QString text = string();
    QDateTime date;
    if (iso.match(text).hasMatch())
        date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        failCorrupted(
            QStringLiteral("date \"%1\" is not ISO 8601 UTC text such as 2024-03-05T14:07:09Z")
                .arg(text));
    return date.toUTC();
}

QStringList JsonReader::stringList() const {
    return list<QString>([](const JsonReader& element) { return element.string(); });
}

QJsonArray JsonReader::array() const {
    if (!m_value.isArray())
        failExpected("an array");
    return m_value.toArray();
}

void JsonReader::failCorrupted(const QString& detail) const {
    throw DecodingError(DecodingError::Kind::dataCorrupted, codingPath(), detail);
}

void JsonReader::failTypeMismatch(const QString& detail) const {
    throw DecodingError(DecodingError::Kind::typeMismatch, codingPath(), detail);
}

void JsonReader::failExpected(const char* what) const {
    failTypeMismatch(QStringLiteral("expected %1, found %2")
                         .arg(QLatin1String(what), QLatin1String(typeName(m_value))));
}
