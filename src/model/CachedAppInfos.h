#pragma once

#include "AppInfo.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The catalogue as its cache stores it: a JSON array of application records.
namespace CachedAppInfos {

// The records as RecordJson::decodeAppInfos reads them from the JSON text;
// throws DecodingError as it does.
QList<AppInfo> decode(const QByteArray& bytes);

// The same records read straight from the compact text JsonText::write gives
// (no white space, members that are strings, keys without escapes), without
// building a JSON document: Qt's parser and its member lookups took most of
// the time the window spent on the cache before its first paint. None for
// any other text, and for a record the full reading would refuse, which
// decode() then reads in full.
std::optional<QList<AppInfo>> decodeCompact(const QByteArray& bytes);

} // namespace CachedAppInfos
