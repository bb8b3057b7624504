/*
 * Converts sets to and from the JSON text of a transfer, with the same date form in both
 * directions so that what is encoded here decodes again.
 */
#include "AppSetTransfer.h"

#include "JsonReader.h"
#include "JsonText.h"
#include "RecordJson.h"

namespace AppSetTransfer {

QByteArray encode(const AppSet& set) {
    return JsonText::write(RecordJson::encode(set, DateForm::referenceSeconds));
}

AppSet decode(const QByteArray& bytes) {
    return RecordJson::decodeAppSet(JsonReader(JsonText::read(bytes)), DateForm::referenceSeconds);
}

QByteArray encode(const QList<AppSet>& sets) {
    return JsonText::write(RecordJson::encode(sets, DateForm::referenceSeconds));
}

QList<AppSet> decodeAny(const QByteArray& bytes) {
    const JsonReader reader(JsonText::read(bytes));
    // A lone object becomes a list of one, so callers handle both forms alike.
    if (reader.value().isArray())
        return RecordJson::decodeAppSets(reader, DateForm::referenceSeconds);
    return {RecordJson::decodeAppSet(reader, DateForm::referenceSeconds)};
}

} // namespace AppSetTransfer
