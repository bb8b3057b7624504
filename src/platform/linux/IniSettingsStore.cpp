/*
 * Keeps settings in two INI files, one for ordinary keys and one for the cached catalog, and picks
 * the file from the key alone. Reads fall back to defaults held in memory. Each change is synced
 * at once through commit(), which turns the file's status into the result and the last error.
 * Bytes worth keeping can be set aside in a separate copy beside the settings file.
 */
#include "IniSettingsStore.h"

#include "model/SettingsKeys.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Adding a key here moves its reads and writes to the cache file; a value already stored in the
// settings file is then no longer found.
bool isCacheKey(const QString& key) {
    return key == SettingsKeys::cachedInstalledApps || key == SettingsKeys::appsLastUpdateTime;
}
} // namespace

IniSettingsStore::IniSettingsStore(const QString& settingsFile, const QString& cacheFile)
    : m_settings(settingsFile, QSettings::IniFormat), m_cache(cacheFile, QSettings::IniFormat) {}

std::unique_ptr<IniSettingsStore> IniSettingsStore::forCurrentUser() {
    return std::make_unique<IniSettingsStore>(defaultSettingsFile(), defaultCacheFile());
}

QString IniSettingsStore::defaultSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vantorelle/vantorelle.conf");
}

QString IniSettingsStore::defaultCacheFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/vantorelle/catalog.conf");
}

QSettings& IniSettingsStore::fileFor(const QString& key) {
    return isCacheKey(key) ? m_cache : m_settings;
}

const QSettings& IniSettingsStore::fileFor(const QString& key) const {
    return isCacheKey(key) ? m_cache : m_settings;
}

QVariant IniSettingsStore::value(const QString& key) const {
    const QSettings& file = fileFor(key);
    if (file.contains(key))
        return file.value(key);
    // A default is not written to either file; with no default the result is an invalid QVariant.
    return m_defaults.value(key);
}

bool IniSettingsStore::setValue(const QString& key, const QVariant& value) {
    QSettings& file = fileFor(key);
    file.setValue(key, value);
    return commit(file);
}

bool IniSettingsStore::remove(const QString& key) {
    QSettings& file = fileFor(key);
    file.remove(key);
    return commit(file);
}

void IniSettingsStore::registerDefaults(const QVariantMap& defaults) {
    // A later default replaces an earlier one for the same key, and the others stay.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

bool IniSettingsStore::commit(QSettings& file) {
    QDir().mkpath(QFileInfo(file.fileName()).absolutePath());
    // QSettings holds changes back until a sync, so the status is read only after it.
    file.sync();
    switch (file.status()) {
    case QSettings::NoError:
        m_lastError.clear();
        return true;
    case QSettings::AccessError:
        m_lastError = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    case QSettings::FormatError:
        m_lastError = QStringLiteral("%1 is not a valid settings file").arg(file.fileName());
        return false;
    }
    return false;
}

bool IniSettingsStore::keepCopy(const QString& key, const QByteArray& bytes) {
    const QFileInfo settings(m_settings.fileName());
    QDir().mkpath(settings.absolutePath());
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base =
        settings.absolutePath() + u'/' + key + QStringLiteral("-unreadable-") + stamp;
    QString path = base + QStringLiteral(".json");
    // The stamp counts whole seconds, so a second copy within one second gets "-2.json" after the
    // stamp, and a third "-3.json".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral("-%1.json").arg(n);
    QSaveFile file(path);
    // The order matters: commit() runs only after a full write, and without it QSaveFile discards
    // its temporary file, so no partial copy appears under `path`.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_lastError = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}
