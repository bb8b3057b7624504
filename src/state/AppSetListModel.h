#pragma once

#include "KeyedListModel.h"
#include "model/AppSet.h"

#include <QUuid>

class TrovendaleViewModel;

// The view model's sets as list rows, in list order, following every change
// of `appSets` row by row. Editing a row's name renames the set.
class AppSetListModel : public KeyedListModel<AppSet, QUuid> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        ApplicationsRole, // QStringList of bundle identifiers
        LastLaunchRole,
        SetRole, // the whole AppSet
    };

    explicit AppSetListModel(TrovendaleViewModel& viewModel, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    const AppSet& setAt(int row) const { return rows().at(row); }
    QModelIndex indexOf(const QUuid& id) const;

protected:
    const QUuid& keyOf(const AppSet& set) const override { return set.id; }
    QList<int> changedRoles(const AppSet& before, const AppSet& after) const override;

private:
    TrovendaleViewModel& m_viewModel;
};
