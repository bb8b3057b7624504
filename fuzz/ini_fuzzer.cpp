// Settings files: whatever the plain reading accepts, QSettings reads as the
// same keys and values.
#include "QSettingsReading.h"
#include "platform/linux/settings/IniFormat.h"

#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariantMap> plain = IniFormat::readPlain(text);
    static const QTemporaryDir folder;
    if (plain && *plain != readByQSettings(folder.path(), text))
        std::abort();
    return 0;
}
