#include "MemorySettingsStore.h"

QVariant MemorySettingsStore::value(const QString& key) const {
    return m_values.contains(key) ? m_values.value(key) : m_defaults.value(key);
}

bool MemorySettingsStore::setValue(const QString& key, const QVariant& value) {
    if (m_failWrites)
        return false;
    ++m_writes;
    m_values.insert(key, value);
    return true;
}

bool MemorySettingsStore::remove(const QString& key) {
    if (m_failWrites)
        return false;
    m_values.remove(key);
    return true;
}

void MemorySettingsStore::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

bool MemorySettingsStore::keepCopy(const QString& key, const QByteArray& bytes) {
    if (m_failWrites)
        return false;
    m_kept.append({key, bytes});
    return true;
}
