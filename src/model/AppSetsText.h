#pragma once

#include "AppSet.h"
#include "AppSetsTextReader.h"

#include <QByteArray>
#include <QList>
#include <vector>

// The stored sets' document, written straight into its text: the same bytes
// as the JSON writer makes of RecordJson's objects (compact, keys in order,
// every '/' escaped, ISO 8601 dates), in one pass over the sets, so that
// saving many sets costs little more than copying their text.
namespace AppSetsText {
// `spans`, when given, receives where each set is in the text.
QByteArray write(const QList<AppSet>& sets,
                 std::vector<AppSetsTextReader::SetSpan>* spans = nullptr);
// One set's object, appended to `out`.
void appendSet(QByteArray& out, const AppSet& set);
} // namespace AppSetsText
