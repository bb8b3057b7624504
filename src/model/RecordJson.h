#pragma once

#include "AppInfo.h"
#include "AppSet.h"
#include "DateForm.h"

#include <QJsonArray>
#include <QJsonObject>

class JsonReader;

// The JSON form of the records. Decoding raises DecodingError, as does a date
// outside the years 0001 to 9999; encoding a set in the stored form raises
// AppStorageError (encodingFailed) for such a date.
namespace RecordJson {

QJsonObject encode(const LaunchAction& action);
QJsonObject encode(const AppLaunchConfig& config);
QJsonObject encode(const AppPlacement& placement);
QJsonObject encode(const SetArrangement& arrangement);
QJsonObject encode(const AppSet& set, DateForm dates);
QJsonObject encode(const AppInfo& info);
QJsonArray encode(const QList<AppSet>& sets, DateForm dates);
QJsonArray encode(const QList<AppInfo>& infos);

LaunchAction decodeLaunchAction(const JsonReader& reader);
AppLaunchConfig decodeLaunchConfig(const JsonReader& reader);
AppPlacement decodePlacement(const JsonReader& reader);
SetArrangement decodeArrangement(const JsonReader& reader);
AppSet decodeAppSet(const JsonReader& reader, DateForm dates);
AppInfo decodeAppInfo(const JsonReader& reader);
QList<AppSet> decodeAppSets(const JsonReader& reader, DateForm dates);
QList<AppInfo> decodeAppInfos(const JsonReader& reader);

} // namespace RecordJson
