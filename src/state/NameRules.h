#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

struct AppSet;

namespace NameRules {

// Trims spaces and tabs (Unicode space separators and tab) from both ends;
// line breaks stay.
QString trimmed(const QString& text);

// Whether a set of `sets` other than the one with id `except` is named `name`.
bool isTaken(const QString& name, const QList<AppSet>& sets, const QUuid& except = {});

// The name for a copy of a set named `name`, unique among `sets`:
// Work -> Work 2, Work 2 -> Work 3 when Work exists, Workshop 7 counts for Work.
QString uniqueCopyName(const QString& name, const QList<AppSet>& sets);

// The parts of that rule, for CopyNames. What copies of `name` are named
// after: the name without its trailing " <number>" parts.
QString copyBase(const QString& name);
// The number another set's name counts with for copies of `base`, if any.
std::optional<qint64> copyNumber(const QString& base, const QString& name);
// Adds one to a non-negative decimal number written as text, so that no
// suffix can overflow.
QString incremented(QString digits);

} // namespace NameRules
