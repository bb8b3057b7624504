#pragma once

#include "KeyedListModel.h"
#include "model/AppInfo.h"

class TrovendaleViewModel;

// The view model's installed applications, in catalogue order, keyed by bundle
// identifier and following every rescan row by row.
class AppCatalogModel : public KeyedListModel<AppInfo, QString> {
    Q_OBJECT

public:
    enum Role {
        BundleIdRole = Qt::UserRole + 1,
        IconSourceRole, // the desktop entry the icon comes from; empty: generic
        AppInfoRole,
    };

    explicit AppCatalogModel(TrovendaleViewModel& viewModel, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    const QString& keyOf(const AppInfo& app) const override { return app.bundleIdentifier; }
    QList<int> changedRoles(const AppInfo& before, const AppInfo& after) const override;

private:
    TrovendaleViewModel& m_viewModel;
};
