/*
 * Filters a catalogue for one section of a picker and reports the chosen applications as checked.
 * The setters store the search text and two sets of bundle identifiers, and run the filter again
 * only where the section depends on them; filterAcceptsRow fetches a row's name and identifier and
 * leaves the decision to accepts.
 */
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
    // The all section shows chosen and other applications alike, so a new selection cannot change
    // which rows pass.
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

QVariant AppFilterModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::CheckStateRole && index.isValid()) {
        // Comes back through this method with BundleIdRole, which falls through to the source
        // model's answer.
        const QString bundleId = index.data(AppCatalogModel::BundleIdRole).toString();
        return m_selected.contains(bundleId) ? Qt::Checked : Qt::Unchecked;
    }
    return QSortFilterProxyModel::data(index, role);
}

Qt::ItemFlags AppFilterModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsUserCheckable : flags;
}

bool AppFilterModel::matches(const QString& searchText, const QString& name,
                             const QString& bundleId) {
    // The text is not trimmed: a single space matches only names or identifiers that contain one.
    return searchText.isEmpty() || name.contains(searchText, Qt::CaseInsensitive) ||
           bundleId.contains(searchText, Qt::CaseInsensitive);
}

bool AppFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // Read straight from the catalogue's rows: this runs for every application on each keystroke.
    if (const auto* catalog = qobject_cast<const AppCatalogModel*>(sourceModel())) {
        const AppInfo& app = catalog->rows().at(sourceRow);
        return accepts(app.name, app.bundleIdentifier);
    }
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return accepts(index.data(Qt::DisplayRole).toString(),
                   index.data(AppCatalogModel::BundleIdRole).toString());
}

bool AppFilterModel::accepts(const QString& name, const QString& bundleId) const {
    if (m_section == Section::selected && !m_selected.contains(bundleId))
        return false;
    // With a selected, b excluded and no search text, a catalogue of a, b and c leaves only c
    // here, while the selected section shows a.
    if (m_section == Section::available &&
        (m_selected.contains(bundleId) || m_excluded.contains(bundleId)))
        return false;
    return matches(m_searchText, name, bundleId);
}
