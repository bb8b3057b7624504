/*
 * Presents the view model's installed applications as read-only list rows. The constructor fills
 * the rows and then applies the whole list again at each installedAppsChanged; changedRoles
 * compares two versions of a row, and data answers from the stored AppInfo.
 */
#include "AppCatalogModel.h"

#include "TrovendaleViewModel.h"

AppCatalogModel::AppCatalogModel(TrovendaleViewModel& viewModel, QObject* parent)
    : KeyedListModel(parent), m_viewModel(viewModel) {
    // The signal reports later changes only, so the applications already known are taken here
    // first.
    applyRows(m_viewModel.installedApps());
    connect(&m_viewModel, &TrovendaleViewModel::installedAppsChanged, this,
            [this] { applyRows(m_viewModel.installedApps()); });
}

QVariant AppCatalogModel::data(const QModelIndex& index, int role) const {
    // Refuses invalid indexes and those of another model, which keeps the row passed to at() in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppInfo& app = rows().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return app.name;
    case Qt::ToolTipRole:
    case BundleIdRole:
        return app.bundleIdentifier;
    case IconSourceRole:
        return app.icon.sourcePath;
    case AppInfoRole:
        return QVariant::fromValue(app);
    default:
        return {};
    }
}

Qt::ItemFlags AppCatalogModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> AppCatalogModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(BundleIdRole, "bundleIdentifier");
    names.insert(IconSourceRole, "iconSource");
    names.insert(AppInfoRole, "app");
    return names;
}

QList<int> AppCatalogModel::changedRoles(const AppInfo& before, const AppInfo& after) const {
    QList<int> roles;
    if (before.name != after.name)
        roles << Qt::DisplayRole << Qt::AccessibleTextRole;
    // BundleIdRole and the tooltip are not compared: they show the identifier, which is the row's
    // key.
    if (before.icon != after.icon)
        roles << IconSourceRole;
    if (!(before == after))
        roles << AppInfoRole;
    return roles;
}
