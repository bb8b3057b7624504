#include "AppFilterModel.h"

#include "AppCatalogModel.h"

AppFilterModel::AppFilterModel(Section section, QObject* parent)
    : QSortFilterProxyModel(parent), m_section(section) {}

void AppFilterModel::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    invalidateRowsFilter();
}

void AppFilterModel::setSelectedApps(const QSet<QString>& bundleIds) {
    if (bundleIds == m_selected)
        return;
    m_selected = bundleIds;
    if (m_section != Section::all)
        invalidateRowsFilter();
}

void AppFilterModel::setExcludedApps(const QSet<QString>& bundleIds) {
    if (bundleIds == m_excluded)
        return;
    m_excluded = bundleIds;
    if (m_section == Section::available)
        invalidateRowsFilter();
}

bool AppFilterModel::matches(const QString& searchText, const QString& name,
                             const QString& bundleId) {
    return searchText.isEmpty() || name.contains(searchText, Qt::CaseInsensitive) ||
           bundleId.contains(searchText, Qt::CaseInsensitive);
}

bool AppFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const QString bundleId = index.data(AppCatalogModel::BundleIdRole).toString();
    if (m_section == Section::selected && !m_selected.contains(bundleId))
        return false;
    if (m_section == Section::available &&
        (m_selected.contains(bundleId) || m_excluded.contains(bundleId)))
        return false;
    return matches(m_searchText, index.data(Qt::DisplayRole).toString(), bundleId);
}
