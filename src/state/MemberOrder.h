#pragma once

#include "model/AppInfo.h"
#include "model/AppSet.h"

#include <QStringList>

// The one order of a set's applications, which its pane shows and its
// launch follows. Alphabetical: the installed applications by their names
// (canonically composed, compared by code points; equal names by ID), then
// those not installed, by ID. A manual or most-recent order: the set's own.
namespace MemberOrder {

QStringList ordered(const AppSet& set, const QList<AppInfo>& catalogue);

// Code-point order of two texts (QString's own compares UTF-16 units).
bool codePointLess(const QString& a, const QString& b);

} // namespace MemberOrder
