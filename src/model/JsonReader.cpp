#include "JsonReader.h"

#include "DecodingError.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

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

// Seconds between 1970-01-01 and 2001-01-01, the reference date of transferred sets.
constexpr double referenceDateOffset = 978307200.0;

} // namespace

JsonReader::JsonReader(QJsonValue value, QString codingPath)
    : m_value(std::move(value)), m_path(std::move(codingPath)) {}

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
    if (!obj.contains(key))
        throw DecodingError(DecodingError::Kind::keyNotFound, m_path, key);
    return JsonReader(obj.value(key), memberPath(key));
}

std::optional<JsonReader> JsonReader::optionalMember(const QString& key) const {
    const QJsonObject obj = object();
    const QJsonValue value = obj.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return JsonReader(value, memberPath(key));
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

QUuid JsonReader::uuid() const {
    static const QRegularExpression form(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const QString text = string();
    if (!form.match(text).hasMatch())
        failCorrupted(QStringLiteral("\"%1\" is not a UUID").arg(text));
    return QUuid::fromString(text);
}

QUrl JsonReader::url() const {
    const QString text = string();
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        failCorrupted(QStringLiteral("\"%1\" is not a valid URL").arg(text));
    return url;
}

QDateTime JsonReader::date(DateForm form) const {
    if (form == DateForm::referenceSeconds) {
        const double seconds = number() + referenceDateOffset;
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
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

QString JsonReader::memberPath(const QString& key) const {
    return m_path.isEmpty() ? key : m_path + u'.' + key;
}

QString JsonReader::indexPath(qsizetype index) const {
    return m_path + QStringLiteral("[%1]").arg(index);
}

void JsonReader::failCorrupted(const QString& detail) const {
    throw DecodingError(DecodingError::Kind::dataCorrupted, m_path, detail);
}

void JsonReader::failTypeMismatch(const QString& detail) const {
    throw DecodingError(DecodingError::Kind::typeMismatch, m_path, detail);
}

void JsonReader::failExpected(const char* what) const {
    failTypeMismatch(QStringLiteral("expected %1, found %2")
                         .arg(QLatin1String(what), QLatin1String(typeName(m_value))));
}
