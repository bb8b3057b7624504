// The catalogue cache: any bytes either decode or raise DecodingError, a
// catalogue that decodes is written and read back as the same cache, and the
// compact reading gives what the full one gives whenever it reads the bytes.
#include "model/CachedAppInfos.h"
#include "model/DecodingError.h"
#include "model/JsonReader.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"

#include <cstdlib>

namespace {

QList<AppInfo> decode(const QByteArray& bytes) {
    return RecordJson::decodeAppInfos(JsonReader(JsonText::read(bytes)));
}

QByteArray encode(const QList<AppInfo>& apps) {
    return JsonText::write(RecordJson::encode(apps));
}

QList<AppIcon> icons(const QList<AppInfo>& apps) {
    QList<AppIcon> result;
    for (const AppInfo& app : apps)
        result.append(app.icon);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QList<AppInfo>> compact = CachedAppInfos::decodeCompact(bytes);
    QList<AppInfo> apps;
    try {
        apps = decode(bytes);
    } catch (const DecodingError& error) {
        (void)error.description();
        if (compact)
            std::abort();
        return 0;
    }
    if (compact && *compact != apps)
        std::abort();
    // Compared as written: Qt may normalise a URL that is not in the form the
    // cache writes (a '#' inside the fragment reads back as "%23").
    const QByteArray written = encode(apps);
    const QList<AppInfo> again = decode(written);
    if (encode(again) != written || icons(again) != icons(apps))
        std::abort();
    return 0;
}
