#pragma once

#include <QByteArray>
#include <QJsonValue>

// The byte form of the program's JSON documents.
namespace JsonText {

// Compact UTF-8 with every '/' written as "\/", the form the stored documents use.
QByteArray write(const QJsonValue& value);

// Parses a document; raises DecodingError (data corrupted) when it is not JSON.
QJsonValue read(const QByteArray& bytes);

} // namespace JsonText
