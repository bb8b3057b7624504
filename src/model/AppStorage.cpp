#include "AppStorage.h"

#include "AppSetsText.h"
#include "AppSetsTextReader.h"
#include "AppStorageError.h"
#include "DecodingError.h"
#include "JsonReader.h"
#include "JsonText.h"
#include "RecordJson.h"
#include "SettingsKeys.h"
#include "platform/LogChannel.h"
#include "platform/SettingsStore.h"

#include <QSet>

namespace {
// Commands name sets by name but act on them by id: two sets with one id
// would each stand for the other.
void makeIdsUnique(QList<AppSet>& sets) {
    QSet<QUuid> seen;
    seen.reserve(sets.size());
    // Looked over without a copy: the list is shared with the writer's.
    qsizetype repeat = 0;
    while (repeat < sets.size() && !seen.contains(sets.at(repeat).id))
        seen.insert(sets.at(repeat++).id);
    for (qsizetype i = repeat; i < sets.size(); ++i) {
        AppSet& set = sets[i];
        if (seen.contains(set.id)) {
            const QUuid fresh = QUuid::createUuid();
            qCWarning(trovendaleLog,
                      "App set \"%s\" repeats the id %s of an earlier set; it now "
                      "has the id %s",
                      qPrintable(set.name), qPrintable(set.id.toString(QUuid::WithoutBraces)),
                      qPrintable(fresh.toString(QUuid::WithoutBraces)));
            set.id = fresh;
        }
        seen.insert(set.id);
    }
}
} // namespace

AppStorage::AppStorage(SettingsStore& defaults)
    : appSetsKey(SettingsKeys::appSets), m_defaults(defaults) {}

QByteArray AppStorage::encode(const QList<AppSet>& sets) const {
    return AppSetsText::write(sets);
}

void AppStorage::save(const QList<AppSet>& sets) {
    AppSetsWriter::Edit next = m_writer.edit(sets);
    if (m_unreadable) {
        const std::optional<QString> kept = m_defaults.keepCopy(appSetsKey, *m_unreadable);
        if (!kept)
            throw AppStorageError(AppStorageError::Kind::persistenceFailed,
                                  QStringLiteral("could not set the unreadable app sets aside"));
        m_unreadable.reset();
        m_setAside = kept;
    }
    SettingsStore::Edit written = SettingsStore::Edit::notApplicable;
    if (!next.whole && m_known)
        written =
            m_defaults.editData(appSetsKey, *m_known, next.keepFront, next.middle, next.keepBack);
    if (written == SettingsStore::Edit::notApplicable) {
        // Stored by another process since, or not as written here: all afresh.
        if (!next.whole)
            next = AppSetsWriter::whole(sets);
        written = m_defaults.setValue(appSetsKey, next.middle) ? SettingsStore::Edit::written
                                                               : SettingsStore::Edit::failed;
    }
    if (written != SettingsStore::Edit::written)
        throw AppStorageError(AppStorageError::Kind::persistenceFailed,
                              m_defaults.lastWriteError());
    next.middle = {};
    m_writer.took(sets, std::move(next));
    m_known = m_defaults.storedText(appSetsKey);
}

QList<AppSet> AppStorage::load() {
    m_unreadable.reset();
    m_writer = {}; // its last document is no longer the stored one
    const QString readError = m_defaults.readError(appSetsKey);
    if (!readError.isEmpty())
        throw AppStorageError(AppStorageError::Kind::persistenceFailed, readError);
    m_known = m_defaults.storedText(appSetsKey);
    if (!m_known)
        return {};
    const auto bytes = m_defaults.data(appSetsKey);
    if (!bytes) {
        // Only a missing key is an empty store: text or a damaged marker is
        // a document that did not survive, kept as the file spells it.
        m_unreadable = *m_known;
        throw AppStorageError(
            AppStorageError::Kind::decodingFailed,
            QStringLiteral("the value stored under \"%1\" is not data").arg(appSetsKey));
    }
    try {
        std::vector<AppSetsTextReader::SetSpan> spans;
        std::optional<QList<AppSet>> plain = AppSetsTextReader::read(*bytes, &spans);
        if (plain)
            m_writer.adopt(bytes->size(), *plain, std::move(spans));
        QList<AppSet> sets = plain ? std::move(*plain)
                                   : RecordJson::decodeAppSets(JsonReader(JsonText::read(*bytes)),
                                                               DateForm::iso8601Utc);
        makeIdsUnique(sets);
        return sets;
    } catch (const DecodingError& error) {
        m_unreadable = *bytes;
        throw AppStorageError(AppStorageError::Kind::decodingFailed, error.description());
    }
}

bool AppStorage::changedSinceLoad() const {
    const std::optional<QByteArray> stored = m_defaults.storedText(appSetsKey);
    // Mostly the very text kept at the last load or save: megabytes not to compare.
    if (stored && m_known && stored->constData() == m_known->constData() &&
        stored->size() == m_known->size())
        return false;
    return stored != m_known;
}
