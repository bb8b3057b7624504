// The stored document of app sets: any bytes either decode or raise
// DecodingError, and what decodes is read back the same after saving.
#include "model/DecodingError.h"
#include "model/JsonReader.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"

#include <cstdlib>

namespace {

QList<AppSet> decode(const QByteArray& bytes) {
    return RecordJson::decodeAppSets(JsonReader(JsonText::read(bytes)), DateForm::iso8601Utc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<AppSet> sets;
    try {
        sets = decode(bytes);
    } catch (const DecodingError& error) {
        (void)error.description();
        return 0;
    }
    const QByteArray saved = JsonText::write(RecordJson::encode(sets, DateForm::iso8601Utc));
    if (decode(saved) != sets)
        std::abort();
    return 0;
}
