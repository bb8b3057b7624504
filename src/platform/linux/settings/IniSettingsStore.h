#pragma once

#include "platform/SettingsStore.h"
#include "platform/linux/settings/IniFile.h"

#include <QMutex>
#include <QMutexLocker>
#include <memory>

// The settings as INI files: the main file, and a second file for the
// catalogue cache keys so that saving a set never rewrites the catalogue.
// Every write replaces its file with complete content that has reached the
// disk, under the file's lock, over what the file holds at that moment.
// The two files are apart: one thread may write the cache's keys while
// another writes the settings.
class IniSettingsStore final : public SettingsStore {
public:
    IniSettingsStore(const QString& settingsFile, const QString& cacheFile);

    // $XDG_CONFIG_HOME/vantorelle/vantorelle.conf and $XDG_CACHE_HOME/vantorelle/catalog.conf.
    static std::unique_ptr<IniSettingsStore> forCurrentUser();
    static QString defaultSettingsFile();
    static QString defaultCacheFile();

    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;
    bool remove(const QString& key) override;
    void registerDefaults(const QVariantMap& defaults) override;
    QString lastWriteError() const override {
        const QMutexLocker locker(&m_errorMutex);
        return m_lastError;
    }
    std::optional<QString> keepCopy(const QString& key, const QByteArray& bytes) override;
    std::optional<QByteArray> storedText(const QString& key) const override;
    QString readError(const QString& key) const override;
    LockAttempt tryLockForChanges() override;
    bool changedOnDisk() const override { return m_settings.changedOnDisk(); }
    Edit editData(const QString& key, const QByteArray& base, qsizetype keepFront,
                  QByteArrayView middle, qsizetype keepBack) override;

    QString settingsFile() const { return m_settings.path(); }

private:
    IniFile& fileFor(const QString& key);
    const IniFile& fileFor(const QString& key) const;
    bool write(const QString& key, const std::optional<QVariant>& value);
    static bool writeFile(IniFile& file, const QString& key, const std::optional<QVariant>& value,
                          QString& error);

    IniFile& cacheFile() const;

    IniFile m_settings;
    // Read at the first use of a cache key, which a command that never shows
    // the catalogue does not make: the file holds the whole catalogue. Made
    // on the main thread, before the cache's writer may use it.
    QString m_cachePath;
    mutable std::unique_ptr<IniFile> m_cache;
    QVariantMap m_defaults;
    mutable QMutex m_errorMutex;
    QString m_lastError;
};
