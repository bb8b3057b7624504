#pragma once

#include "platform/StatusItem.h"

#include <QList>
#include <deque>
#include <functional>
#include <memory>

class QAction;
class QMenu;

// The lines of one menu kept in step with the entries it is given: a line
// that is there already keeps its action, changed only where its entry
// changed; new lines are added, lines gone removed, and only lines that
// changed places are moved, so that changing one entry of a long menu costs
// a few actions, not the whole menu. Submenus are kept the same way.
class TrayMenuLines {
public:
    explicit TrayMenuLines(QMenu& menu);
    ~TrayMenuLines();

    TrayMenuLines(const TrayMenuLines&) = delete;
    TrayMenuLines& operator=(const TrayMenuLines&) = delete;

    // Takes the entries' commands.
    void show(QList<StatusItem::MenuEntry>& entries);
    // Lines for these entries, each with a key, put before the first line:
    // for a menu that shows the end of a longer list, the part before it.
    // The toolkit finds the place of an action added before the first one
    // at once.
    void prepend(QList<StatusItem::MenuEntry>& entries);
    QMenu& menu() const { return m_menu; }
    // The lines of the submenu that line `line` holds; none for other lines.
    TrayMenuLines* submenuAt(qsizetype line) const;

private:
    struct Line;
    Line makeLine(StatusItem::MenuEntry& entry);
    void update(Line& line, StatusItem::MenuEntry& entry);
    void drop(Line& line);

    QMenu& m_menu;
    std::deque<Line> m_lines; // a deque: prepend() costs nothing per line already there
};
