#include "TrayMenuLines.h"

#include "TrayStatusItem.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <algorithm>
#include <vector>

using Entry = StatusItem::MenuEntry;

namespace {
// Who a line is: its key, or else its kind, title and how many lines of
// that kind and title come before it.
struct Identity {
    Entry::Kind kind;
    QUuid key;
    QString title;
    int repeat;
    friend bool operator==(const Identity&, const Identity&) = default;
};

size_t qHash(const Identity& identity, size_t seed = 0) {
    return qHashMulti(seed, int(identity.kind), identity.key, identity.title, identity.repeat);
}

// A key is not repeated in one menu.
Identity keyed(const Entry& entry) {
    return {entry.kind, entry.key, {}, 0};
}

QList<Identity> identities(const QList<Entry>& entries) {
    QList<Identity> result;
    result.reserve(entries.size());
    QHash<std::pair<int, QString>, int> seen;
    for (const Entry& entry : entries) {
        if (!entry.key.isNull())
            result.append(keyed(entry));
        else
            result.append({entry.kind, {}, entry.title, seen[{int(entry.kind), entry.title}]++});
    }
    return result;
}

// Which of `positions` (-1 for none) are in one longest increasing run: the
// lines that keep their places while the others move around them.
QList<bool> longestIncreasing(const QList<int>& positions) {
    QList<int> tails; // index in `positions` of the smallest end of a run of each length
    QList<int> before(positions.size(), -1);
    for (int i = 0; i < positions.size(); ++i) {
        if (positions[i] < 0)
            continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), positions[i],
                                         [&](int t, int value) { return positions[t] < value; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QList<bool> kept(positions.size(), false);
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before[i])
        kept[i] = true;
    return kept;
}
} // namespace

struct TrayMenuLines::Line {
    Identity identity;
    QAction* action = nullptr;
    QString title;
    QString shortcut;
    // The action's triggered() calls through this, so that a command can
    // change without the connection being made again.
    std::shared_ptr<std::function<void()>> command;
    std::unique_ptr<TrayMenuLines> submenu;
};

TrayMenuLines::TrayMenuLines(QMenu& menu) : m_menu(menu) {}

TrayMenuLines::~TrayMenuLines() = default;

void TrayMenuLines::show(QList<Entry>& entries) {
    const QList<Identity> wanted = identities(entries);
    const qsizetype count = entries.size();
    const qsizetype shown = qsizetype(m_lines.size());
    // The lines that stay in their places at the start and at the end are
    // updated where they are, one comparison each: a change of a few
    // entries of a long menu reaches only the lines between them.
    qsizetype head = 0;
    while (head < count && head < shown && m_lines[size_t(head)].identity == wanted[head])
        ++head;
    qsizetype tail = 0;
    while (tail < count - head && tail < shown - head &&
           m_lines[size_t(shown - 1 - tail)].identity == wanted[count - 1 - tail])
        ++tail;
    for (qsizetype i = 0; i < head; ++i)
        update(m_lines[size_t(i)], entries[i]);
    for (qsizetype i = 1; i <= tail; ++i)
        update(m_lines[size_t(shown - i)], entries[count - i]);
    if (head + tail == count && head + tail == shown)
        return;

    // Between them: where each entry's line is now; lines no entry wants go.
    const qsizetype firstOld = head;
    const qsizetype endOld = shown - tail;
    const qsizetype wantedCount = count - head - tail;
    QHash<Identity, qsizetype> byIdentity;
    byIdentity.reserve(endOld - firstOld);
    for (qsizetype i = firstOld; i < endOld; ++i)
        byIdentity.insert(m_lines[size_t(i)].identity, i);
    QList<int> from(wantedCount, -1);
    std::vector<bool> keep(size_t(shown), false);
    for (qsizetype j = 0; j < wantedCount; ++j) {
        const auto it = byIdentity.constFind(wanted[head + j]);
        if (it != byIdentity.cend() &&
            !keep[size_t(*it)]) { // a repeated key gets a line of its own
            from[j] = int(*it);
            keep[size_t(*it)] = true;
        }
    }
    for (qsizetype i = firstOld; i < endOld; ++i) {
        if (!keep[size_t(i)])
            drop(m_lines[size_t(i)]);
    }

    // From the last entry to the first, each line goes before the next one:
    // new lines are inserted, and kept lines outside the longest run that is
    // already in order are moved.
    const QList<bool> inPlace = longestIncreasing(from);
    std::vector<Line> lines(static_cast<size_t>(wantedCount));
    QAction* next = tail > 0 ? m_lines[size_t(endOld)].action : nullptr;
    for (qsizetype j = wantedCount - 1; j >= 0; --j) {
        Line& line = lines[size_t(j)];
        Entry& entry = entries[head + j];
        if (from[j] < 0) {
            line = makeLine(entry);
            line.identity = wanted[head + j];
            m_menu.insertAction(next, line.action);
        } else {
            line = std::move(m_lines[size_t(from[j])]);
            line.identity = wanted[head + j];
            update(line, entry);
            if (!inPlace[j])
                m_menu.insertAction(next, line.action); // moves it
        }
        next = line.action;
    }
    m_lines.erase(m_lines.begin() + firstOld, m_lines.begin() + endOld);
    m_lines.insert(m_lines.begin() + firstOld, std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
}

void TrayMenuLines::prepend(QList<Entry>& entries) {
    QAction* next = m_lines.empty() ? nullptr : m_lines.front().action;
    for (qsizetype j = entries.size() - 1; j >= 0; --j) {
        Q_ASSERT(!entries[j].key.isNull()); // the lines after keep their identities
        Line line = makeLine(entries[j]);
        line.identity = keyed(entries[j]);
        m_menu.insertAction(next, line.action);
        next = line.action;
        m_lines.push_front(std::move(line));
    }
}

TrayMenuLines* TrayMenuLines::submenuAt(qsizetype line) const {
    return line < qsizetype(m_lines.size()) ? m_lines[size_t(line)].submenu.get() : nullptr;
}

TrayMenuLines::Line TrayMenuLines::makeLine(Entry& entry) {
    Line line;
    switch (entry.kind) {
    case Entry::Kind::separator:
        line.action = new QAction(&m_menu);
        line.action->setSeparator(true);
        return line;
    case Entry::Kind::submenu: {
        auto* submenu = new QMenu(TrayStatusItem::menuTitle(entry.title), &m_menu);
        line.action = submenu->menuAction();
        line.title = entry.title;
        line.submenu = std::make_unique<TrayMenuLines>(*submenu);
        line.submenu->show(entry.entries);
        return line;
    }
    case Entry::Kind::command:
        break;
    }
    line.action = new QAction(TrayStatusItem::menuTitle(entry.title), &m_menu);
    line.title = entry.title;
    line.shortcut = entry.shortcut;
    if (!entry.shortcut.isEmpty())
        line.action->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
    line.command = std::make_shared<std::function<void()>>(std::move(entry.triggered));
    QObject::connect(line.action, &QAction::triggered, line.action, [command = line.command] {
        // A copy: the command may set the menu again, which replaces it.
        const std::function<void()> run = *command;
        if (run)
            run();
    });
    return line;
}

void TrayMenuLines::update(Line& line, Entry& entry) {
    if (line.title != entry.title) {
        line.title = entry.title;
        if (line.submenu)
            line.action->menu()->setTitle(TrayStatusItem::menuTitle(entry.title));
        else
            line.action->setText(TrayStatusItem::menuTitle(entry.title));
    }
    if (line.shortcut != entry.shortcut) {
        line.shortcut = entry.shortcut;
        line.action->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
    }
    if (line.command)
        *line.command = std::move(entry.triggered);
    if (line.submenu)
        line.submenu->show(entry.entries);
}

void TrayMenuLines::drop(Line& line) {
    // The action goes on the next turn: it may be the one being triggered now.
    m_menu.removeAction(line.action);
    if (line.submenu) {
        line.submenu.reset();
        line.action->menu()->deleteLater();
    } else {
        line.action->deleteLater();
    }
}
