#pragma once

#include "DateForm.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

// Reads typed values out of a JSON value, raising a DecodingError with the
// coding path of whatever is missing or malformed. A member's or element's
// reader refers to the reader it came from, so that the path is only spelled
// out when an error names it: it must not outlive that reader.
class JsonReader {
public:
    JsonReader(QJsonValue value, QString codingPath = {});

    QString codingPath() const;
    const QJsonValue& value() const { return m_value; }

    // The value must be an object; access its members.
    QJsonObject object() const;
    bool has(const QString& key) const;
    JsonReader member(const QString& key) const;                        // required
    std::optional<JsonReader> optionalMember(const QString& key) const; // absent or null: none

    QString string() const;
    bool boolean() const;
    double number() const;
    QUuid uuid() const;
    QUrl url() const;
    // What uuid() and url() make of a text found elsewhere; none where they would fail.
    static std::optional<QUuid> uuidFrom(const QString& text);
    static std::optional<QUrl> urlFrom(const QString& text);
    QDateTime date(DateForm form) const;
    QStringList stringList() const;

    template <typename T> QList<T> list(const std::function<T(const JsonReader&)>& element) const {
        const QJsonArray items = array();
        QList<T> result;
        result.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i)
            result.append(element(JsonReader(items.at(i), this, {}, i)));
        return result;
    }

    [[noreturn]] void failCorrupted(const QString& detail) const;
    [[noreturn]] void failTypeMismatch(const QString& detail) const;

private:
    JsonReader(QJsonValue value, const JsonReader* parent, QString key, qsizetype index = -1);
    QJsonArray array() const;
    [[noreturn]] void failExpected(const char* what) const;

    QJsonValue m_value;
    const JsonReader* m_parent = nullptr;
    QString m_key;          // a member's key; for the outermost reader, its whole path
    qsizetype m_index = -1; // an element's index in its array
};
