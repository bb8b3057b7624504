#pragma once

#include "model/AppInfo.h"

#include <QList>

// Sorts applications by name, localized and case-insensitive.
QList<AppInfo> sortedByName(QList<AppInfo> apps);
