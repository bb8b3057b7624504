// Settings files: whatever the plain reading accepts, QSettings reads as the
// same keys and values.
#include "platform/linux/IniFormat.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
QVariantMap readByQSettings(const QByteArray& text) {
    static const QTemporaryDir folder;
    // A new name each time: QSettings keeps what it read of a file by its name.
    static quint64 serial = 0;
    const QString path = folder.filePath(QStringLiteral("%1.conf").arg(++serial));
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariantMap> plain = IniFormat::readPlain(text);
    if (plain && *plain != readByQSettings(text))
        std::abort();
    return 0;
}
