#pragma once

#include <QFile>
#include <QSettings>
#include <QVariantMap>
#include <cstdlib>

// What QSettings reads from `text` as an INI file, every key with its value;
// the file is written in `folder` under a new name each time (QSettings keeps
// what it read of a file by its name) and removed afterwards.
inline QVariantMap readByQSettings(const QString& folder, const QByteArray& text) {
    static quint64 serial = 0;
    const QString path = QStringLiteral("%1/%2.conf").arg(folder).arg(++serial);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
    }
    QVariantMap values;
    {
        const QSettings settings(path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            values.insert(key, settings.value(key));
    }
    QFile::remove(path);
    return values;
}
