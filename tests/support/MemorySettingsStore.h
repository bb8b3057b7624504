#pragma once

#include "platform/SettingsStore.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <atomic>

// Settings held in memory, with switches to make reads and writes fail. The
// catalogue cache is written from a worker thread: the values are guarded.
class MemorySettingsStore final : public SettingsStore {
public:
    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;
    bool remove(const QString& key) override;
    void registerDefaults(const QVariantMap& defaults) override;
    QString lastWriteError() const override {
        return m_failWrites ? QStringLiteral("disk full") : QString();
    }
    std::optional<QString> keepCopy(const QString& key, const QByteArray& bytes) override;
    std::optional<QByteArray> storedText(const QString& key) const override;
    QString readError(const QString&) const override { return m_readError; }
    LockAttempt tryLockForChanges() override;

    void setFailWrites(bool fail) { m_failWrites = fail; }
    // Read once no write runs on another thread.
    void setReadError(const QString& error) { m_readError = error; }
    const QVariantMap& stored() const { return m_values; }
    const QList<QPair<QString, QByteArray>>& keptCopies() const { return m_kept; }
    int writeCount() const { return m_writes; }
    int locksTaken() const { return m_locksTaken; }
    bool isLocked() const { return m_locksHeld > 0; }

private:
    mutable QMutex m_mutex;
    QVariantMap m_values;
    QVariantMap m_defaults;
    QList<QPair<QString, QByteArray>> m_kept;
    QString m_readError;
    std::atomic<bool> m_failWrites = false;
    std::atomic<int> m_writes = 0;
    int m_locksTaken = 0;
    int m_locksHeld = 0;
};
