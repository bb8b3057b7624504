#pragma once

#include <QByteArray>
#include <QVariantMap>
#include <optional>

// The text of a settings file in the INI form QSettings reads and writes, so
// that the files users already have stay readable both ways.
namespace IniFormat {

// The whole file for these values, keyed as QSettings::allKeys() gives them
// ("key" in [General], "group/key" in [group]), written as QSettings writes it.
QByteArray write(const QVariantMap& values);

// The value of a top-level key exactly as the file spells it (quotes and
// escapes included), or none when the file has no such key.
std::optional<QByteArray> rawValue(const QByteArray& text, const QString& key);

} // namespace IniFormat
