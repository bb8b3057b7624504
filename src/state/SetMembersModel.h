#pragma once

#include "ConfigurationSummary.h"
#include "KeyedListModel.h"
#include "model/AppInfo.h"
#include "model/AppLaunchConfig.h"
#include "model/AppPlacement.h"
#include "model/AppSet.h"

#include <QUuid>

class TrovendaleViewModel;

// One application of a set as its detail pane lists it. A member missing
// from the catalogue keeps a row, named by its desktop file ID, so that it
// can still be seen and removed.
struct SetMember {
    AppInfo app;
    bool installed = true;
    std::optional<AppLaunchConfig> config; // the set's first configuration for it
    std::optional<AppPlacement> placement; // where its windows go at launch

    friend bool operator==(const SetMember&, const SetMember&) = default;
};

// The applications of the set with this id, as the view model holds it now:
// by name in plain text order (equal names in catalogue order), then the
// members that are not installed, in the set's order.
class SetMembersModel : public KeyedListModel<SetMember, QString> {
    Q_OBJECT

public:
    enum Role {
        BundleIdRole = Qt::UserRole + 1,
        IconSourceRole,
        InstalledRole,
        ConfiguredRole,    // the set holds a launch configuration for it
        SummarySymbolRole, // empty: no summary line
        SummaryTextRole,
        AppInfoRole,
    };

    SetMembersModel(TrovendaleViewModel& viewModel, QUuid setId, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows for a set's applications and configurations over a catalogue,
    // in the order the set launches them.
    static QList<SetMember> membersOf(const AppSet& set, const QList<AppInfo>& catalogue);

protected:
    const QString& keyOf(const SetMember& member) const override {
        return member.app.bundleIdentifier;
    }
    QList<int> changedRoles(const SetMember& before, const SetMember& after) const override;

private:
    void refresh();

    TrovendaleViewModel& m_viewModel;
    QUuid m_setId;
};
