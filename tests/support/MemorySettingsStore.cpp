/*
 * Keeps written values and registered defaults in two maps, and a read turns to the defaults only
 * for a key that was never written or has been removed. While writes are set to fail, setValue,
 * remove and keepCopy leave everything as it was and say so in their result. A lock is an object
 * whose lifetime is counted, so a test can see whether one is held.
 */
#include "MemorySettingsStore.h"

#include <QMutexLocker>

QVariant MemorySettingsStore::value(const QString& key) const {
    const QMutexLocker locker(&m_mutex);
    // Asks for the key, not for a valid value: a stored null QVariant still hides the default.
    return m_values.contains(key) ? m_values.value(key) : m_defaults.value(key);
}

bool MemorySettingsStore::setValue(const QString& key, const QVariant& value) {
    if (m_failWrites)
        return false;
    ++m_writes;
    const QMutexLocker locker(&m_mutex);
    m_values.insert(key, value);
    return true;
}

bool MemorySettingsStore::remove(const QString& key) {
    if (m_failWrites)
        return false;
    const QMutexLocker locker(&m_mutex);
    m_values.remove(key);
    return true;
}

void MemorySettingsStore::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

std::optional<QString> MemorySettingsStore::keepCopy(const QString& key, const QByteArray& bytes) {
    if (m_failWrites)
        return std::nullopt;
    m_kept.append({key, bytes});
    // Numbered after the append and across all keys: copies of "a" and then "b" give
    // "a-unreadable-1" and "b-unreadable-2".
    return QStringLiteral("%1-unreadable-%2").arg(key).arg(m_kept.size());
}

std::optional<QByteArray> MemorySettingsStore::storedText(const QString& key) const {
    const QMutexLocker locker(&m_mutex);
    if (!m_values.contains(key))
        return std::nullopt;
    const QVariant stored = m_values[key];
    if (stored.typeId() == QMetaType::QByteArray)
        return stored.toByteArray();
    // As an INI file spells a list of texts.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(QStringLiteral(", ")).toUtf8();
    return stored.toString().toUtf8();
}

LockAttempt MemorySettingsStore::tryLockForChanges() {
    class Held final : public SettingsLock {
    public:
        // Refers to the store's counter, so the store must outlive the lock.
        explicit Held(int& held) : m_held(held) { ++m_held; }
        ~Held() override { --m_held; }

    private:
        int& m_held;
    };
    ++m_locksTaken;
    LockAttempt attempt;
    attempt.lock = std::make_unique<Held>(m_locksHeld);
    return attempt;
}
