#pragma once

#include "platform/SettingsStore.h"

#include <QList>
#include <QPair>

// Settings held in memory, with switches to make writes fail.
class MemorySettingsStore final : public SettingsStore {
public:
    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;
    bool remove(const QString& key) override;
    void registerDefaults(const QVariantMap& defaults) override;
    QString lastWriteError() const override {
        return m_failWrites ? QStringLiteral("disk full") : QString();
    }
    bool keepCopy(const QString& key, const QByteArray& bytes) override;

    void setFailWrites(bool fail) { m_failWrites = fail; }
    const QVariantMap& stored() const { return m_values; }
    const QList<QPair<QString, QByteArray>>& keptCopies() const { return m_kept; }
    int writeCount() const { return m_writes; }

private:
    QVariantMap m_values;
    QVariantMap m_defaults;
    QList<QPair<QString, QByteArray>> m_kept;
    bool m_failWrites = false;
    int m_writes = 0;
};
