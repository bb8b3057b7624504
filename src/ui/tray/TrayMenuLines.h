#pragma once

#include "platform/StatusItem.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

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

private:
    struct Line;
    Line makeLine(StatusItem::MenuEntry& entry);
    void update(Line& line, StatusItem::MenuEntry& entry);
    void drop(Line& line);

    QMenu& m_menu;
    std::vector<Line> m_lines;
};
