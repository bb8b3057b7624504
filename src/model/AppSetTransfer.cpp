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

} // namespace AppSetTransfer
