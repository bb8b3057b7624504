#pragma once

#include "SettingsLock.h"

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
    // False when the value could not be written (see lastWriteError); the
    // stored settings are then as they were.
    virtual bool setValue(const QString& key, const QVariant& value) = 0;
    virtual bool remove(const QString& key) = 0;
    virtual void registerDefaults(const QVariantMap& defaults) = 0;
    virtual QString lastWriteError() const = 0;
    // Keeps a copy of bytes that are about to be replaced (an unreadable
    // document) beside the settings, never to be deleted by the program;
    // gives where the copy is, none when it could not be kept.
    virtual std::optional<QString> keepCopy(const QString& key, const QByteArray& bytes) = 0;

    // The stored value as the store holds it (the text of the file), or none
    // when nothing is stored under the key; defaults do not count.
    virtual std::optional<QByteArray> storedText(const QString& key) const = 0;
    // Why the settings holding `key` could not be read; empty when they were.
    virtual QString readError(const QString& key) const = 0;

    // Tries once to take the lock that the changes of all processes take:
    // held from reading the settings to saving them, so that no change of
    // another process is lost. Taking it reads the settings again.
    virtual LockAttempt tryLockForChanges() = 0;
    // Whether the settings file may hold other content than the store last
    // read or wrote: it is another file now, or its size or modification
    // time differ. A store without a file of its own always may.
    virtual bool changedOnDisk() const { return true; }

    enum class Edit { written, failed, notApplicable };
    // Replaces the data stored under `key` by its first `keepFront` bytes,
    // then `middle`, then its last `keepBack` bytes, when what is stored is
    // still `base`, the very text storedText() gave; notApplicable when it is
    // not (another process saved since) or the edit does not fit, and nothing
    // was written. A long value is then escaped only around the change.
    virtual Edit editData(const QString& key, const QByteArray& base, qsizetype keepFront,
                          QByteArrayView middle, qsizetype keepBack);

    // A data value, or none when absent or not data.
    std::optional<QByteArray> data(const QString& key) const;
    bool boolValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    bool contains(const QString& key) const { return value(key).isValid(); }
};
