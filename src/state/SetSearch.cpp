/*
 * Answers desktop searches over the view model's sets: find() scores each set by its name,
 * narrow() scores only the sets of an earlier answer, and both give identifiers, best first. The
 * other calls turn such an identifier back into the current set, which may have been deleted in
 * between. Icons are cached by entry file as results are described, until the catalogue changes.
 */
#include "SetSearch.h"

#include "TrovendaleViewModel.h"
#include "catalog/EntryIcon.h"

#include <QFileInfo>
#include <algorithm>

namespace {
constexpr double exactName = 1.0;
constexpr double nameStartsWithTerm = 0.8;
constexpr double nameContainsTerms = 0.6;

// The sort is stable, so equal scores keep the order they came in: that of the set list for
// find(), that of the previous answer for narrow().
void bestFirst(QList<DesktopSearch::Found>& found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const DesktopSearch::Found& a, const DesktopSearch::Found& b) {
                         return a.relevance > b.relevance;
                     });
}
} // namespace

SetSearch::SetSearch(const TrovendaleViewModel& viewModel, Actions actions, QObject* parent)
    : QObject(parent), m_viewModel(viewModel), m_actions(std::move(actions)) {
    connect(&m_viewModel, &TrovendaleViewModel::installedAppsChanged, this,
            &SetSearch::forgetIcons);
}

// For the terms "web" and "dev", "Web Dev" gives 1.0, "Web and dev tools" 0.8, "My web dev" 0.6,
// and "Web mail" none because "dev" is missing.
std::optional<double> SetSearch::relevance(const QStringList& terms, const QString& name) {
    if (terms.isEmpty())
        return std::nullopt;
    bool startsWithTerm = false;
    for (const QString& term : terms) {
        if (!name.contains(term, Qt::CaseInsensitive))
            return std::nullopt;
        startsWithTerm = startsWithTerm || name.startsWith(term, Qt::CaseInsensitive);
    }
    // The order of the terms counts here: "dev web" is no exact match for "Web Dev" and gives 0.8.
    if (name.compare(terms.join(QLatin1Char(' ')), Qt::CaseInsensitive) == 0)
        return exactName;
    return startsWithTerm ? nameStartsWithTerm : nameContainsTerms;
}

QString SetSearch::applicationCount(int count) {
    return tr("%n application(s)", nullptr, count);
}

QList<DesktopSearch::Found> SetSearch::find(const QStringList& terms) const {
    QList<Found> found;
    const QList<AppSet> sets = m_viewModel.appSets();
    for (const AppSet& set : sets) {
        if (const std::optional<double> fit = relevance(terms, set.name))
            found.append({set.id.toString(QUuid::WithoutBraces), *fit});
    }
    bestFirst(found);
    return found;
}

// Looks at nothing outside `previous`, so the new terms have to refine the earlier ones; a set
// that matches only the new terms is not found. Sets deleted since are skipped.
QList<DesktopSearch::Found> SetSearch::narrow(const QStringList& previous,
                                              const QStringList& terms) const {
    QList<Found> found;
    for (const QString& id : previous) {
        const std::optional<AppSet> set = setWithId(id);
        if (!set)
            continue;
        if (const std::optional<double> fit = relevance(terms, set->name))
            found.append({id, *fit});
    }
    bestFirst(found);
    return found;
}

std::optional<DesktopSearch::Result> SetSearch::describe(const QString& id) const {
    const std::optional<AppSet> set = setWithId(id);
    if (!set)
        return std::nullopt;
    return Result{id, set->name, applicationCount(int(set->applications.size())), iconOf(*set)};
}

bool SetSearch::launch(const QString& id) {
    const std::optional<AppSet> set = setWithId(id);
    if (!set)
        return false;
    m_actions.launch(*set);
    return true;
}

void SetSearch::show(const QString& id) {
    // An unknown identifier is passed on as none, whereas launch() does nothing and returns false.
    m_actions.show(setWithId(id));
}

std::optional<AppSet> SetSearch::setWithId(const QString& id) const {
    // Text that is no valid identifier parses to the null one and counts as an unknown set.
    const QUuid uuid = QUuid::fromString(id);
    if (uuid.isNull())
        return std::nullopt;
    return m_viewModel.appSet(uuid);
}

QString SetSearch::iconOf(const AppSet& set) const {
    if (set.applications.isEmpty())
        return programIcon;
    // Read from its own entry while the catalogue is not known yet (a search
    // right after login), so the answer does not depend on the scan's pace.
    const QList<AppInfo> first = m_viewModel.installedAppsAmong({set.applications.first()});
    const QString entryPath = first.isEmpty() ? QString() : first.first().icon.sourcePath;
    if (entryPath.isEmpty())
        return genericIcon; // not installed here, or no entry to read
    auto icon = m_icons.constFind(entryPath);
    if (icon == m_icons.constEnd()) {
        QString name = EntryIcon::iconOf(entryPath);
        // A file that is not there would show as a broken image.
        if (name.isEmpty() || (QFileInfo(name).isAbsolute() && !QFileInfo::exists(name)))
            name = genericIcon;
        // The generic icon is kept too, so an entry without a usable icon is not read again for
        // each result.
        icon = m_icons.insert(entryPath, name);
    }
    return *icon;
}

void SetSearch::forgetIcons() {
    m_icons.clear();
}
