#pragma once

#include "platform/StatusItem.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <optional>

class QMenu;
class TrayMenuLines;

// Puts the menu's entries on its lines. The first entries it is given fill
// the long lists (the submenus of every set) over several turns of the event
// loop, a few milliseconds at a time and from their ends, so that the window
// paints and stays responsive while they grow: the toolkit adds each action
// in a time that grows with its menu. The short lines show at once, a change
// meanwhile reaches the lines that are there at once, and a menu about to
// open is filled whole first.
class TrayMenuFill : public QObject {
public:
    TrayMenuFill(QMenu& menu, TrayMenuLines& lines);

    // Takes the entries' commands.
    void show(QList<StatusItem::MenuEntry> entries);
    bool isFilling() const { return m_entries.has_value(); }
    // The rest of the lists, now.
    void finish();

private:
    void step();
    // `count` more lines of each list, before those it shows.
    void grow(qsizetype count);
    // The entries with each list cut to its last m_shown entries, through
    // the lines' comparison: after a change.
    void showPart();
    qsizetype longest() const;
    void followOpening();

    QMenu& m_menu;
    TrayMenuLines& m_lines;
    bool m_started = false;
    std::optional<QList<StatusItem::MenuEntry>> m_entries; // the latest, while filling
    qsizetype m_shown = 0;                                 // of each list, from its end
    qsizetype m_stepLines = 64;                            // added in the next turn
    QTimer m_turns;
};
