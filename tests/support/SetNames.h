#pragma once

#include "model/AppSet.h"

#include <QStringList>

// The sets' names in list order: what most checks of a list of sets compare.
inline QStringList names(const QList<AppSet>& sets) {
    QStringList result;
    for (const AppSet& set : sets)
        result.append(set.name);
    return result;
}
