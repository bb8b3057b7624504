#pragma once

#include <QList>
#include <QString>
#include <QUuid>

// The sets' entries in the desktop's own application menu, so that a set can
// be found in the desktop's menu and search and pinned to a dock or panel.
class MenuEntries {
public:
    struct Set {
        QUuid id;
        QString name;
        friend bool operator==(const Set&, const Set&) = default;
    };

    virtual ~MenuEntries() = default;

    // Makes the entries those of exactly these sets: writes the ones that are
    // missing or out of date (a renamed set), removes the program's other set
    // entries (of sets deleted, or taken out of the menu). Empty on success,
    // else what could not be done; the rest is done anyway.
    virtual QString reconcile(const QList<Set>& sets) = 0;
};
