#pragma once

#include "model/AppSet.h"
#include "platform/DesktopSearch.h"

#include <QHash>
#include <QObject>
#include <functional>

class TrovendaleViewModel;

// The sets as the desktop's search finds them: a set matches when its name
// contains every term, ignoring case, as the picker's search does. An exact
// name fits best, then a name that begins with a term, then the rest, each in
// the order of the set list. Shows each set with the icon of its first
// application, read from its desktop entry once and kept until the
// catalogue changes.
class SetSearch : public QObject, public DesktopSearch {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const AppSet&)> launch;              // as the window's Launch does
        std::function<void(const std::optional<AppSet>&)> show; // selects it and shows the window
    };

    // Shown for a set without applications, and for an application without an icon.
    static inline const QString programIcon = QStringLiteral("com.trovendale.Vantorelle");
    static inline const QString genericIcon = QStringLiteral("application-x-executable");

    SetSearch(const TrovendaleViewModel& viewModel, Actions actions, QObject* parent = nullptr);

    // None when `name` does not contain every term (nor when there are no terms).
    static std::optional<double> relevance(const QStringList& terms, const QString& name);
    // "1 application", "N applications": the window words a count so too.
    static QString applicationCount(int count);

    QList<Found> find(const QStringList& terms) const override;
    QList<Found> narrow(const QStringList& previous, const QStringList& terms) const override;
    std::optional<Result> describe(const QString& id) const override;
    bool launch(const QString& id) override;
    void show(const QString& id) override;

private:
    std::optional<AppSet> setWithId(const QString& id) const;
    QString iconOf(const AppSet& set) const;
    void forgetIcons();

    const TrovendaleViewModel& m_viewModel;
    Actions m_actions;
    // Filled as results are described; emptied when the catalogue changes.
    mutable QHash<QString, QString> m_icons; // entry file -> the icon shown
};
