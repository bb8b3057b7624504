/*
 * Shows the view model's sets as rows whose names can be edited. Rows come in through applyRows,
 * at construction and at each appSetsChanged; an edit goes out through setData, which asks the
 * view model for the rename and leaves the stored row as it is until the changed list arrives.
 */
#include "AppSetListModel.h"

#include "NameRules.h"
#include "TrovendaleViewModel.h"

AppSetListModel::AppSetListModel(TrovendaleViewModel& viewModel, QObject* parent)
    : KeyedListModel(parent), m_viewModel(viewModel) {
    applyRows(m_viewModel.appSets());
    connect(&m_viewModel, &TrovendaleViewModel::appSetsChanged, this,
            [this] { applyRows(m_viewModel.appSets()); });
}

QVariant AppSetListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppSet& set = rows().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return set.name;
    case IdRole:
        return set.id;
    case ApplicationsRole:
        return set.applications;
    case LastLaunchRole:
        // A set without a launch date gives an invalid QVariant, which a view can tell from a real
        // date.
        return set.lastLaunchDate ? QVariant(*set.lastLaunchDate) : QVariant();
    case SetRole:
        return QVariant::fromValue(set);
    default:
        return {};
    }
}

bool AppSetListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const QString name = value.toString();
    // A name that trims to nothing is refused before the view model is asked; any other is passed
    // on as typed, untrimmed.
    if (NameRules::trimmed(name).isEmpty())
        return false;
    // A copy, not a reference: the rename can lead to applyRows replacing the rows while the call
    // still runs.
    const QUuid id = rows().at(index.row()).id;
    // The view model's rename comes back as this row's dataChanged; a name
    // it refuses is published as its error.
    m_viewModel.renameAppSet(id, name);
    // Says that the rename was asked for, not that it was accepted.
    return true;
}

Qt::ItemFlags AppSetListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> AppSetListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    names.insert(ApplicationsRole, "applications");
    names.insert(LastLaunchRole, "lastLaunchDate");
    names.insert(SetRole, "appSet");
    return names;
}

QModelIndex AppSetListModel::indexOf(const QUuid& id) const {
    const int row = rowOf(id);
    return row < 0 ? QModelIndex() : index(row);
}

QList<int> AppSetListModel::changedRoles(const AppSet& before, const AppSet& after) const {
    QList<int> roles;
    if (before == after) // most rows of a new list
        return roles;
    if (before.name != after.name)
        roles << Qt::DisplayRole << Qt::EditRole << Qt::AccessibleTextRole;
    if (before.applications != after.applications)
        roles << ApplicationsRole;
    if (before.lastLaunchDate != after.lastLaunchDate)
        roles << LastLaunchRole;
    // Reached only when the sets differ, so SetRole is always reported: a new launch date alone
    // gives LastLaunchRole and SetRole.
    roles << SetRole;
    return roles;
}
