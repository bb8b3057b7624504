#pragma once

#include "platform/SettingsStore.h"

#include <QSet>
#include <QSettings>
#include <memory>

// The settings as INI files: the main file, and a second file for the
// catalogue cache keys so that saving a set never rewrites the catalogue.
// Every write is synced before it returns; QSettings replaces the file
// atomically through a temporary file and a lock.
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
    QString lastWriteError() const override { return m_lastError; }
    bool keepCopy(const QString& key, const QByteArray& bytes) override;

    QString settingsFile() const { return m_settings.fileName(); }

private:
    QSettings& fileFor(const QString& key);
    const QSettings& fileFor(const QString& key) const;
    bool commit(QSettings& file);

    QSettings m_settings;
    QSettings m_cache;
    QVariantMap m_defaults;
    QString m_lastError;
};
