// A desktop entry file: any bytes either parse or are refused, and every
// value the catalogue reads can be asked of every group without fault.
#include "catalog/DesktopEntryFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto file = DesktopEntryFile::parse(bytes);
    if (!file)
        return 0;
    const QList<QByteArray> groups = file->groups();
    if (groups.isEmpty() ? !file->startGroup().isNull() : groups.first() != file->startGroup())
        std::abort();
    static const QList<QByteArray> keys{
        "Type",      "Name", "Exec",    "TryExec", "Hidden",          "NoDisplay", "OnlyShowIn",
        "NotShowIn", "Icon", "Version", "Actions", "DBusActivatable", "Encoding",  "X-Other"};
    static const QList<QByteArray> languages{"de_DE.UTF-8@euro", "de_DE", "de", "sr@latin"};
    for (const QByteArray& group : groups) {
        for (const QByteArray& key : keys) {
            const auto raw = file->rawValue(group, key);
            const auto text = file->string(group, key);
            const auto utf8 = file->utf8String(group, key);
            (void)file->localeString(group, key, languages);
            (void)file->stringList(group, key);
            (void)file->boolean(group, key);
            // The escapes are undone the same whichever way the value is asked for.
            if (text.has_value() != utf8.has_value() || (text && text->toUtf8() != *utf8))
                std::abort();
            if (text && !raw)
                std::abort();
        }
    }
    return 0;
}
