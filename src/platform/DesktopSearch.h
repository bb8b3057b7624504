#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the desktop's own search (GNOME Shell's overview, KRunner) asks of the
// program: the sets that match the words typed there, what to show of each,
// and what to do with the one the user picks.
class DesktopSearch {
public:
    struct Found {
        QString id;       // the set's id
        double relevance; // 1 for the best fit, above 0

        friend bool operator==(const Found&, const Found&) = default;
    };

    // One set as the search shows it.
    struct Result {
        QString id;
        QString name;
        QString description; // how many applications it holds
        QString icon;        // a theme icon name or an absolute file path
    };

    virtual ~DesktopSearch() = default;

    // The sets whose names contain every term, best first.
    virtual QList<Found> find(const QStringList& terms) const = 0;
    // Those of `previous` that still exist and match, best first.
    virtual QList<Found> narrow(const QStringList& previous, const QStringList& terms) const = 0;
    // None when there is no set with this id (any more).
    virtual std::optional<Result> describe(const QString& id) const = 0;
    // Launches the set as the window's Launch does, without showing the
    // window; false when there is no set with this id.
    virtual bool launch(const QString& id) = 0;
    // Shows the window and brings it forward, with the set selected when
    // there is one with this id.
    virtual void show(const QString& id) = 0;
};
