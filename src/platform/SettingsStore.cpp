#include "SettingsStore.h"

std::optional<QByteArray> SettingsStore::data(const QString& key) const {
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}

bool SettingsStore::boolValue(const QString& key) const {
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::QString) // INI files keep text
        return stored.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               stored.toString().toInt() != 0;
    return stored.toBool();
}

double SettingsStore::doubleValue(const QString& key) const {
    bool ok = false;
    const double number = value(key).toDouble(&ok);
    return ok ? number : 0.0;
}
