#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <algorithm>
#include <vector>

// A list model over rows that carry a key. A new list is applied as the row
// removals, moves, insertions and dataChanged signals that turn the old list
// into it, never as a reset, so that views keep their selection, scroll
// position and open editors across every change.
template <typename Row, typename Key> class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    const QList<Row>& rows() const { return m_rows; }
    int rowOf(const Key& key) const {
        for (int row = 0; row < m_rows.size(); ++row) {
            if (keyOf(m_rows.at(row)) == key)
                return row;
        }
        return -1;
    }

protected:
    virtual const Key& keyOf(const Row& row) const = 0;
    // The roles whose data differ between two versions of one row; empty when equal.
    virtual QList<int> changedRoles(const Row& before, const Row& after) const = 0;

    // Linear in the old and new lists: keys are found through one hash, and
    // not even that while the two lists agree row by row. A few scattered
    // changes arrive as range removals and insertions; many, or a new order,
    // as one removal at the end, one insertion at the end and one layout
    // change between them, so that a burst of 1,000 new rows among 20,000
    // costs the views three updates rather than 1,000.
    void applyRows(const QList<Row>& target) {
        if (m_rows.isEmpty()) {
            if (target.isEmpty())
                return;
            beginInsertRows({}, 0, int(target.size()) - 1);
            m_rows = target;
            endInsertRows();
            return;
        }
        if (sameKeysInOrder(target)) {
            // An edit within rows: no hash to build, and the new list is
            // shared rather than copied row by row.
            QList<std::pair<int, QList<int>>> changed;
            for (int row = 0; row < target.size(); ++row) {
                QList<int> roles = changedRoles(m_rows.at(row), target.at(row));
                if (!roles.isEmpty())
                    changed.append({row, std::move(roles)});
            }
            m_rows = target;
            for (const auto& [row, roles] : changed)
                Q_EMIT dataChanged(index(row), index(row), roles);
            return;
        }
        QHash<Key, int> targetRow;
        targetRow.reserve(target.size());
        for (int position = 0; position < target.size(); ++position)
            targetRow.insert(keyOf(target.at(position)), position);
        if (targetRow.size() < target.size()) {
            replaceAll(target); // a key twice: no row of it can be followed
            return;
        }
        Matching matching;
        matching.newRowOf.assign(size_t(m_rows.size()), -1);
        matching.oldRowOf.assign(size_t(target.size()), -1);
        int changes = 0; // runs of removed rows, runs of new rows, rows out of order
        int lastKept = -1;
        for (int row = 0; row < m_rows.size(); ++row) {
            const Key& key = keyOf(m_rows.at(row));
            // Mostly the row that follows the last one kept.
            const int next = lastKept + 1;
            const int position = next < target.size() && keyOf(target.at(next)) == key
                                     ? next
                                     : targetRow.value(key, -1);
            if (position < 0) {
                if (row == 0 || matching.newRowOf[size_t(row - 1)] >= 0)
                    ++changes;
                continue;
            }
            if (matching.oldRowOf[size_t(position)] >= 0) {
                replaceAll(target); // a key twice among the rows shown
                return;
            }
            matching.newRowOf[size_t(row)] = position;
            matching.oldRowOf[size_t(position)] = row;
            if (position < lastKept)
                ++changes;
            lastKept = position;
        }
        for (int position = 0; position < target.size(); ++position) {
            if (matching.oldRowOf[size_t(position)] < 0 &&
                (position == 0 || matching.oldRowOf[size_t(position - 1)] >= 0))
                ++changes;
        }
        if (changes <= maxRangeChanges)
            applyAsRanges(target, matching);
        else
            applyInBulk(target, matching);
    }

private:
    static constexpr int maxRangeChanges = 16;

    // Where each old row goes in the new list and where each new row was,
    // -1 for a row that goes or that is new.
    struct Matching {
        std::vector<int> newRowOf;
        std::vector<int> oldRowOf;
    };

    void applyAsRanges(const QList<Row>& target, const Matching& matching) {
        // Backwards, so that the old rows before a removal keep their numbers.
        for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
            if (matching.newRowOf[size_t(row)] >= 0)
                continue;
            int first = row;
            while (first > 0 && matching.newRowOf[size_t(first - 1)] < 0)
                --first;
            beginRemoveRows({}, first, row);
            m_rows.remove(first, row - first + 1);
            endRemoveRows();
            row = first;
        }
        int position = 0;
        while (position < target.size()) {
            const Key& key = keyOf(target.at(position));
            if (position < m_rows.size() && keyOf(m_rows.at(position)) == key) {
                updateRow(position, target.at(position));
                ++position;
            } else if (matching.oldRowOf[size_t(position)] >= 0) {
                // A row out of order, of which there are only a few.
                int found = position + 1;
                while (keyOf(m_rows.at(found)) != key)
                    ++found;
                beginMoveRows({}, found, found, {}, position);
                m_rows.move(found, position);
                endMoveRows();
                updateRow(position, target.at(position));
                ++position;
            } else {
                int end = position + 1;
                while (end < target.size() && matching.oldRowOf[size_t(end)] < 0)
                    ++end;
                beginInsertRows({}, position, end - 1);
                m_rows.insert(position, end - position, target.at(position));
                for (int row = position + 1; row < end; ++row)
                    m_rows[row] = target.at(row);
                endInsertRows();
                position = end;
            }
        }
    }

    void applyInBulk(const QList<Row>& target, const Matching& matching) {
        // The rows that go are moved behind the kept ones, then removed at once.
        const int oldCount = int(m_rows.size());
        QList<int> newRowOf(oldCount);
        // The row each kept old row becomes once the gone ones are removed.
        std::vector<int> keptRowOf(size_t(oldCount), -1);
        int kept = 0;
        for (int row = 0; row < oldCount; ++row) {
            if (matching.newRowOf[size_t(row)] >= 0)
                newRowOf[row] = keptRowOf[size_t(row)] = kept++;
        }
        if (kept < oldCount) {
            int gone = kept;
            for (int row = 0; row < oldCount; ++row) {
                if (matching.newRowOf[size_t(row)] < 0)
                    newRowOf[row] = gone++;
            }
            permute(newRowOf);
            beginRemoveRows({}, kept, oldCount - 1);
            m_rows.resize(kept);
            endRemoveRows();
        }
        // The new rows are appended at once, then everything takes its place.
        const int added = int(target.size()) - kept;
        if (added > 0) {
            beginInsertRows({}, kept, int(target.size()) - 1);
            m_rows.reserve(target.size());
            for (int position = 0; position < target.size(); ++position) {
                if (matching.oldRowOf[size_t(position)] < 0)
                    m_rows.append(target.at(position));
            }
            endInsertRows();
        }
        // Every row takes its place and its new values at once; the changed
        // ones, next to each other, share one dataChanged (a rescan gives
        // every entry a new record identifier).
        newRowOf.resize(m_rows.size());
        std::vector<bool> changed(size_t(target.size()), false);
        QList<int> roles;
        bool moves = false;
        int appended = kept;
        for (int position = 0; position < target.size(); ++position) {
            const int old = matching.oldRowOf[size_t(position)];
            const int row = old >= 0 ? keptRowOf[size_t(old)] : appended++;
            newRowOf[row] = position;
            moves = moves || position != row;
            if (old < 0)
                continue;
            for (int role : changedRoles(m_rows.at(row), target.at(position))) {
                changed[size_t(position)] = true;
                if (!roles.contains(role))
                    roles.append(role);
            }
        }
        if (moves)
            permute(newRowOf, target);
        else
            m_rows = target;
        for (int first = 0; first < target.size(); ++first) {
            if (!changed[size_t(first)])
                continue;
            int end = first + 1;
            while (end < target.size() && changed[size_t(end)])
                ++end;
            Q_EMIT dataChanged(index(first), index(end - 1), roles);
            first = end;
        }
    }

    void replaceAll(const QList<Row>& target) {
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
        if (target.isEmpty())
            return;
        beginInsertRows({}, 0, int(target.size()) - 1);
        m_rows = target;
        endInsertRows();
    }

    // Puts each row at newRowOf[row] in one layout change that carries the
    // persistent indexes (selections, open editors) along.
    void permute(const QList<int>& newRowOf) {
        QList<Row> rows(m_rows.size());
        for (int row = 0; row < m_rows.size(); ++row)
            rows[newRowOf.at(row)] = m_rows.at(row);
        permute(newRowOf, rows);
    }
    // The same, the rows in their new places being `placed`.
    void permute(const QList<int>& newRowOf, const QList<Row>& placed) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        m_rows = placed;
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.append(this->index(newRowOf.at(index.row()), index.column()));
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    bool sameKeysInOrder(const QList<Row>& target) const {
        return std::equal(m_rows.cbegin(), m_rows.cend(), target.cbegin(), target.cend(),
                          [this](const Row& a, const Row& b) { return keyOf(a) == keyOf(b); });
    }

    void updateRow(int position, const Row& next) {
        const QList<int> roles = changedRoles(m_rows.at(position), next);
        m_rows[position] = next;
        if (!roles.isEmpty()) {
            const QModelIndex changed = index(position);
            Q_EMIT dataChanged(changed, changed, roles);
        }
    }

    QList<Row> m_rows;
};
