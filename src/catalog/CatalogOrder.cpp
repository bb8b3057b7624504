/*
 * Sorts its own copy of the list with a single collator; names that compare equal keep their
 * incoming order.
 */
#include "CatalogOrder.h"

#include <QCollator>
#include <algorithm>

QList<AppInfo> sortedByName(QList<AppInfo> apps) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(), [&collator](const AppInfo& a, const AppInfo& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return apps;
}
