#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

// The per-user key-value store of the program's settings. Writes reach the
// disk before they return; registered defaults are fall-backs kept in memory.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored value, else the registered default, else an invalid QVariant.
    virtual QVariant value(const QString& key) const = 0;
    // False when the value could not be written (see lastWriteError).
    virtual bool setValue(const QString& key, const QVariant& value) = 0;
    virtual bool remove(const QString& key) = 0;
    virtual void registerDefaults(const QVariantMap& defaults) = 0;
    virtual QString lastWriteError() const = 0;
    // Keeps a copy of bytes that are about to be replaced (an unreadable
    // document) beside the settings, never to be deleted by the program.
    virtual bool keepCopy(const QString& key, const QByteArray& bytes) = 0;

    // A data value, or none when absent or not data.
    std::optional<QByteArray> data(const QString& key) const;
    bool boolValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    bool contains(const QString& key) const { return value(key).isValid(); }
};
