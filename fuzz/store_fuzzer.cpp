// The stored document of app sets, read as the program reads it: any bytes
// either load or fail to, a document that fails is set aside whole before the
// next save replaces it, and what loads is read back the same after saving.
#include "MemorySettingsStore.h"
#include "model/AppStorage.h"
#include "model/AppStorageError.h"

#include <QLoggingCategory>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A repeated id is logged each time; the run would print little else.
    QLoggingCategory::setFilterRules(QStringLiteral("com.trovendale.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    MemorySettingsStore settings;
    settings.setValue(QStringLiteral("appSets"), bytes);
    AppStorage storage(settings);
    QList<AppSet> sets;
    try {
        sets = storage.load();
    } catch (const AppStorageError&) {
        storage.save({});
        if (settings.keptCopies().size() != 1 || settings.keptCopies().first().second != bytes)
            std::abort();
        return 0;
    }
    storage.save(sets);
    if (!settings.keptCopies().isEmpty() || AppStorage(settings).load() != sets)
        std::abort();
    return 0;
}
