/*
 * Turns the stored variants into typed values and splices byte data, all through the virtual
 * value(), storedText() and setValue() of the concrete store.
 */
#include "SettingsStore.h"

std::optional<QByteArray> SettingsStore::data(const QString& key) const {
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}

bool SettingsStore::boolValue(const QString& key) const {
    const QVariant stored = value(key);
    // "TRUE" and "2" read as true; "0", "yes" and empty text as false.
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

SettingsStore::Edit SettingsStore::editData(const QString& key, const QByteArray& base,
                                            qsizetype keepFront, QByteArrayView middle,
                                            qsizetype keepBack) {
    // A missing key differs even from an empty base, so a registered default is never edited.
    if (storedText(key) != base)
        return Edit::notApplicable;
    const std::optional<QByteArray> stored = data(key);
    if (!stored || keepFront < 0 || keepBack < 0 || keepFront + keepBack > stored->size())
        return Edit::notApplicable;
    // Offsets count bytes of the data, not of the stored text: "abcdef" keeping 2 and 1 around "X"
    // becomes "abXf".
    QByteArray edited = stored->first(keepFront);
    edited.append(middle).append(stored->last(keepBack));
    return setValue(key, edited) ? Edit::written : Edit::failed;
}
