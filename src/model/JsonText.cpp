#include "JsonText.h"

#include "DecodingError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace JsonText {

QByteArray write(const QJsonValue& value) {
    QJsonDocument document;
    if (value.isArray())
        document.setArray(value.toArray());
    else
        document.setObject(value.toObject());
    // Outside strings, compact JSON never contains '/', so every one is inside a string.
    return document.toJson(QJsonDocument::Compact).replace("/", "\\/");
}

namespace {
// The text with every escaped solidus ("\/", as write() puts every '/') turned
// back into a plain one, which Qt's parser reads about twice as fast. Only
// strings hold backslashes in JSON, and each escape is a backslash with the
// character after it, so pairing them from the start keeps every other escape
// whole: a document reads as the same values, and one that is not JSON stays so.
QByteArray withPlainSolidus(const QByteArray& bytes) {
    qsizetype backslash = bytes.indexOf('\\');
    if (backslash < 0)
        return bytes;
    QByteArray plain;
    plain.reserve(bytes.size());
    qsizetype copied = 0;
    while (backslash >= 0 && backslash + 1 < bytes.size()) {
        if (bytes.at(backslash + 1) == '/') {
            plain.append(bytes.constData() + copied, backslash - copied);
            copied = backslash + 1; // the solidus itself, without its backslash
        }
        backslash = bytes.indexOf('\\', backslash + 2);
    }
    plain.append(bytes.constData() + copied, bytes.size() - copied);
    return plain;
}
} // namespace

QJsonValue read(const QByteArray& bytes) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(withPlainSolidus(bytes), &error);
    if (error.error != QJsonParseError::NoError)
        document = QJsonDocument::fromJson(bytes, &error); // the error as it stands in `bytes`
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                            QStringLiteral("the data is not valid JSON (%1 at offset %2)")
                                .arg(error.errorString())
                                .arg(error.offset));
    if (document.isArray())
        return document.array();
    return document.object();
}

} // namespace JsonText
