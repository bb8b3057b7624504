#include "AppStorage.h"

#include "AppStorageError.h"
#include "DecodingError.h"
#include "JsonReader.h"
#include "JsonText.h"
#include "RecordJson.h"
#include "SettingsKeys.h"
#include "platform/SettingsStore.h"

AppStorage::AppStorage(SettingsStore& defaults)
    : appSetsKey(SettingsKeys::appSets), m_defaults(defaults) {}

QByteArray AppStorage::encode(const QList<AppSet>& sets) const {
    return JsonText::write(RecordJson::encode(sets, DateForm::iso8601Utc));
}

void AppStorage::save(const QList<AppSet>& sets) {
    const QByteArray bytes = encode(sets);
    if (m_unreadable) {
        if (!m_defaults.keepCopy(appSetsKey, *m_unreadable))
            throw AppStorageError(AppStorageError::Kind::persistenceFailed,
                                  QStringLiteral("could not set the unreadable app sets aside"));
        m_unreadable.reset();
    }
    if (!m_defaults.setValue(appSetsKey, bytes))
        throw AppStorageError(AppStorageError::Kind::persistenceFailed,
                              m_defaults.lastWriteError());
}

QList<AppSet> AppStorage::load() {
    const auto bytes = m_defaults.data(appSetsKey);
    if (!bytes)
        return {};
    try {
        return RecordJson::decodeAppSets(JsonReader(JsonText::read(*bytes)), DateForm::iso8601Utc);
    } catch (const DecodingError& error) {
        m_unreadable = *bytes;
        throw AppStorageError(AppStorageError::Kind::decodingFailed, error.description());
    }
}
