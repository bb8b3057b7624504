#include "TrayMenuFill.h"

#include "TrayMenuLines.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>
#include <chrono>

using Entry = StatusItem::MenuEntry;
using namespace std::chrono_literals;

namespace {
// What a turn may take: the window paints a frame in the rest of 16 ms.
constexpr std::chrono::nanoseconds turnBudget = 6ms;

bool allKeyed(const QList<Entry>& entries) {
    return std::all_of(entries.cbegin(), entries.cend(),
                       [](const Entry& entry) { return !entry.key.isNull(); });
}

// The menu's export over D-Bus, where the tray has one: it tells the tray
// of every line added, and the tray reads the list again each time. Its
// class is the toolkit's platform menu, a QObject (the toolkit's headers for
// it are not installed, hence the cast).
QObject* exportOf(QMenu& menu) {
    return reinterpret_cast<QObject*>(menu.platformMenu());
}
} // namespace

TrayMenuFill::TrayMenuFill(QMenu& menu, TrayMenuLines& lines) : m_menu(menu), m_lines(lines) {
    m_turns.setInterval(0);
    connect(&m_turns, &QTimer::timeout, this, &TrayMenuFill::step);
}

void TrayMenuFill::show(QList<Entry> entries) {
    if (m_started && !m_entries) {
        m_lines.show(entries);
        return;
    }
    m_entries = std::move(entries);
    // The first lines of each list at once: a short list is whole from the start.
    if (!m_started)
        m_shown = m_stepLines;
    showPart();
    if (!m_started) {
        m_started = true;
        followOpening();
    }
    if (m_shown >= longest())
        m_entries.reset();
    else if (!m_turns.isActive())
        m_turns.start();
}

void TrayMenuFill::finish() {
    if (m_entries)
        grow(longest());
}

void TrayMenuFill::step() {
    if (!m_entries) {
        m_turns.stop();
        return;
    }
    QElapsedTimer took;
    took.start();
    grow(m_stepLines);
    // The next turn adds as many lines as fit in its budget at this one's pace.
    const double elapsed = double(std::max<qint64>(took.nsecsElapsed(), 1));
    m_stepLines = std::clamp<qsizetype>(
        qsizetype(double(m_stepLines) * double(turnBudget.count()) / elapsed), 8, 2 * m_stepLines);
}

void TrayMenuFill::grow(qsizetype count) {
    const qsizetype target = std::min(m_shown + count, longest());
    QList<Entry>& entries = *m_entries;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QList<Entry>& list = entries[i].entries;
        const qsizetype from = std::max<qsizetype>(list.size() - target, 0);
        const qsizetype to = std::max<qsizetype>(list.size() - m_shown, 0);
        TrayMenuLines* submenu = m_lines.submenuAt(i);
        if (entries[i].kind != Entry::Kind::submenu || from >= to)
            continue;
        QList<Entry> added = list.mid(from, to - from);
        if (!submenu || !allKeyed(added)) {
            m_shown = target;
            showPart();
            break;
        }
        // Quiet while the lines go in, but for the list's first line: the
        // tray hears of the list once it is whole.
        const bool whole = from == 0;
        QList<Entry> first = whole ? added.first(1) : QList<Entry>();
        if (whole)
            added.removeFirst();
        {
            const QSignalBlocker quiet(exportOf(submenu->menu()));
            submenu->prepend(added);
        }
        submenu->prepend(first);
    }
    m_shown = target;
    if (m_shown >= longest()) {
        m_entries.reset();
        m_turns.stop();
    }
}

void TrayMenuFill::showPart() {
    QList<Entry> part = *m_entries;
    for (Entry& entry : part) {
        if (entry.kind == Entry::Kind::submenu && entry.entries.size() > m_shown)
            entry.entries = entry.entries.sliced(entry.entries.size() - m_shown);
    }
    m_lines.show(part);
}

qsizetype TrayMenuFill::longest() const {
    qsizetype result = 0;
    for (const Entry& entry : *m_entries)
        result = std::max(result, entry.entries.size());
    return result;
}

void TrayMenuFill::followOpening() {
    // Opening the menu or one of its lists, through the tray or the toolkit.
    connect(&m_menu, &QMenu::aboutToShow, this, &TrayMenuFill::finish);
    for (QAction* action : m_menu.actions()) {
        if (QMenu* submenu = action->menu())
            connect(submenu, &QMenu::aboutToShow, this, &TrayMenuFill::finish);
    }
}
