#pragma once

#include <QList>
#include <QString>

struct AppSet;

namespace NameRules {

// Trims spaces and tabs (Unicode space separators and tab) from both ends;
// line breaks stay.
QString trimmed(const QString& text);

// The name for a copy of a set named `name`, unique among `sets`:
// Work -> Work 2, Work 2 -> Work 3 when Work exists, Workshop 7 counts for Work.
QString uniqueCopyName(const QString& name, const QList<AppSet>& sets);

} // namespace NameRules
