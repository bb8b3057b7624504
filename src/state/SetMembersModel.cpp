/*
 * Turns one set of the view model into list rows that join each application with its catalogue
 * entry, launch configuration and placement. Any change of the sets or of the installed
 * applications rebuilds the full row list through membersOf() and passes it to the base class's
 * applyRows(). The texts are not stored: data() derives them from the row each time it is asked.
 */
#include "SetMembersModel.h"

#include "MemberOrder.h"
#include "PlacementSummary.h"
#include "TrovendaleViewModel.h"

#include <QHash>
#include <QSet>
#include <algorithm>

SetMembersModel::SetMembersModel(TrovendaleViewModel& viewModel, QUuid setId, QObject* parent)
    : KeyedListModel(parent), m_viewModel(viewModel), m_setId(setId) {
    // The first fill has to be made here, as the signals only tell of later changes.
    refresh();
    connect(&m_viewModel, &TrovendaleViewModel::appSetsChanged, this, &SetMembersModel::refresh);
    connect(&m_viewModel, &TrovendaleViewModel::installedAppsChanged, this,
            &SetMembersModel::refresh);
}

QList<SetMember> SetMembersModel::membersOf(const AppSet& set, const QList<AppInfo>& catalogue) {
    const auto configFor = [&set](const QString& bundleId) -> std::optional<AppLaunchConfig> {
        for (const auto& config : set.launchConfigs) {
            if (config.bundleId == bundleId)
                return config;
        }
        return std::nullopt;
    };
    // Copies the placement out of the set, so that a row does not point into an AppSet that ends
    // with refresh().
    const auto placementFor = [&set](const QString& bundleId) -> std::optional<AppPlacement> {
        if (const AppPlacement* placement = set.arrangement.placementOf(bundleId))
            return *placement;
        return std::nullopt;
    };
    // Narrows the catalogue to the set's members once, so that each row below finds its
    // application by hash instead of by a scan.
    const QSet<QString> wanted(set.applications.begin(), set.applications.end());
    QHash<QString, AppInfo> installed;
    for (const AppInfo& app : catalogue) {
        // The first catalogue entry of an ID is the one the set means.
        if (wanted.contains(app.bundleIdentifier) && !installed.contains(app.bundleIdentifier))
            installed.insert(app.bundleIdentifier, app);
    }
    QList<SetMember> members;
    QSet<QString> found;
    for (const QString& bundleId : MemberOrder::ordered(set, catalogue)) {
        // The ID is the key of a row, so a repeated one is skipped: an order of a, b, a gives the
        // rows a, b.
        if (found.contains(bundleId))
            continue;
        found.insert(bundleId);
        if (const auto app = installed.constFind(bundleId); app != installed.constEnd()) {
            members.append({*app, true, configFor(bundleId), placementFor(bundleId)});
            continue;
        }
        AppInfo missing;
        missing.name = bundleId;
        missing.bundleIdentifier = bundleId;
        // The configuration and placement stay with a missing application: ConfiguredRole still
        // answers true for it, while data() builds no summary.
        members.append({missing, false, configFor(bundleId), placementFor(bundleId)});
    }
    return members;
}

void SetMembersModel::refresh() {
    const std::optional<AppSet> set = m_viewModel.appSet(m_setId);
    // A set that no longer exists empties the list instead of leaving its last rows standing.
    applyRows(set ? membersOf(*set, m_viewModel.installedApps()) : QList<SetMember>());
}

QVariant SetMembersModel::data(const QModelIndex& index, int role) const {
    // Turns away an invalid index, a row out of range and an index of another model before at() is
    // called with the row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SetMember& member = rows().at(index.row());
    // Worked out ahead of the switch because three roles draw on it.
    auto summary = member.installed && member.config
                       ? configurationSummary(member.app, member.config->action)
                       : std::nullopt;
    // "Workspace 2 · left half" after what the application is handed.
    if (member.installed && member.placement) {
        // A summary "2 files" and a placement "Workspace 2" give "2 files · Workspace 2". An empty
        // placement text changes nothing, and without a configuration summary the placement text
        // stands alone.
        const QString placed = PlacementSummary::text(*member.placement);
        if (summary && !placed.isEmpty())
            summary->text += QStringLiteral(" · ") + placed;
        else if (!placed.isEmpty())
            summary = ConfigurationSummary{QString(), placed};
    }
    switch (role) {
    case Qt::DisplayRole:
        return member.app.name;
    case Qt::AccessibleTextRole:
        if (!member.installed)
            return tr("%1, not installed").arg(member.app.name);
        return summary ? QStringLiteral("%1, %2").arg(member.app.name, summary->text)
                       : member.app.name;
    case BundleIdRole:
        return member.app.bundleIdentifier;
    case IconSourceRole:
        return member.app.icon.sourcePath;
    case InstalledRole:
        return member.installed;
    case ConfiguredRole:
        return member.config.has_value();
    case SummarySymbolRole:
        return summary ? summary->symbol : QString();
    case SummaryTextRole:
        if (!member.installed)
            return tr("Not installed");
        return summary ? summary->text : QString();
    case AppInfoRole:
        return QVariant::fromValue(member.app);
    default:
        return {};
    }
}

Qt::ItemFlags SetMembersModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemNeverHasChildren spares a view from asking a flat list for child rows.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> SetMembersModel::roleNames() const {
    // Starts from Qt's own names, so that `display` and the others still work beside those added
    // here, by which QML reaches the roles.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(BundleIdRole, "bundleIdentifier");
    names.insert(IconSourceRole, "iconSource");
    names.insert(InstalledRole, "installed");
    names.insert(ConfiguredRole, "configured");
    names.insert(SummarySymbolRole, "summarySymbol");
    names.insert(SummaryTextRole, "summaryText");
    names.insert(AppInfoRole, "app");
    return names;
}

// One changed field can alter several roles, as a new configuration does with the summary and the
// accessible text, so any difference names them all. BundleIdRole is left out because it is the
// key: another ID is another row. A role added to data() belongs in this list too.
QList<int> SetMembersModel::changedRoles(const SetMember& before, const SetMember& after) const {
    if (before == after)
        return {};
    return {Qt::DisplayRole, Qt::AccessibleTextRole, IconSourceRole,  InstalledRole,
            ConfiguredRole,  SummarySymbolRole,      SummaryTextRole, AppInfoRole};
}
