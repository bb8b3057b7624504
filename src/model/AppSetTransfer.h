#pragma once

#include "AppSet.h"

#include <QByteArray>

// One set handed over on its own (drag and drop, clipboard): its JSON object,
// with dates as seconds since 2001-01-01.
namespace AppSetTransfer {

inline const QString contentType = QStringLiteral("com.trovendale.appset");
inline const QString mimeType = QStringLiteral("application/x-com.trovendale.appset");

QByteArray encode(const AppSet& set);
// Raises DecodingError.
AppSet decode(const QByteArray& bytes);

// Several sets (a backup, say): a JSON array of their transfer forms.
QByteArray encode(const QList<AppSet>& sets);
// One set's object or an array of them. Raises DecodingError.
QList<AppSet> decodeAny(const QByteArray& bytes);

} // namespace AppSetTransfer
