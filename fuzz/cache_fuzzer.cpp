// The catalogue cache: any bytes either decode or raise DecodingError, and a
// catalogue that decodes is read back the same from the cache written for it.
#include "model/DecodingError.h"
#include "model/JsonReader.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"

#include <cstdlib>

namespace {

QList<AppInfo> decode(const QByteArray& bytes) {
    return RecordJson::decodeAppInfos(JsonReader(JsonText::read(bytes)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<AppInfo> apps;
    try {
        apps = decode(bytes);
    } catch (const DecodingError& error) {
        (void)error.description();
        return 0;
    }
    if (decode(JsonText::write(RecordJson::encode(apps))) != apps)
        std::abort();
    return 0;
}
