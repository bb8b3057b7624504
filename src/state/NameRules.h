#pragma once

#include <QList>
#include <QString>
#include <set>

struct AppSet;

namespace NameRules {

// Trims spaces and tabs (Unicode space separators and tab) from both ends;
// line breaks stay.
QString trimmed(const QString& text);

// The name for a copy of a set named `name`, unique among `sets`:
// Work -> Work 2, Work 2 -> Work 3 when Work exists, Workshop 7 counts for Work.
QString uniqueCopyName(const QString& name, const QList<AppSet>& sets);
// The same among these names, in the time it takes to look at those that
// begin like `name`: for many copies in a row (an import).
QString uniqueCopyName(const QString& name, const std::set<QString>& names);

} // namespace NameRules
