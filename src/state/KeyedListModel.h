#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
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
    virtual Key keyOf(const Row& row) const = 0;
    // The roles whose data differ between two versions of one row; empty when equal.
    virtual QList<int> changedRoles(const Row& before, const Row& after) const = 0;

    // Linear in the old and new lists: keys are found through hashes. A few
    // scattered changes arrive as range removals and insertions; many, or a
    // new order, as one removal at the end, one insertion at the end and one
    // layout change between them, so that a burst of 1,000 new rows among
    // 20,000 costs the views three updates rather than 1,000.
    void applyRows(const QList<Row>& target) {
        if (m_rows.isEmpty()) {
            if (target.isEmpty())
                return;
            beginInsertRows({}, 0, int(target.size()) - 1);
            m_rows = target;
            endInsertRows();
            return;
        }
        QHash<Key, int> targetRow;
        targetRow.reserve(target.size());
        for (int position = 0; position < target.size(); ++position)
            targetRow.insert(keyOf(target.at(position)), position);
        QSet<Key> present;
        present.reserve(m_rows.size());
        int changes = 0; // runs of removed rows, runs of new rows, rows out of order
        int lastKept = -1;
        for (int row = 0; row < m_rows.size(); ++row) {
            const Key key = keyOf(m_rows.at(row));
            present.insert(key);
            const auto found = targetRow.constFind(key);
            if (found == targetRow.cend()) {
                if (row == 0 || targetRow.contains(keyOf(m_rows.at(row - 1))))
                    ++changes;
                continue;
            }
            if (*found < lastKept)
                ++changes;
            lastKept = *found;
        }
        for (int position = 0; position < target.size(); ++position) {
            if (!present.contains(keyOf(target.at(position))) &&
                (position == 0 || present.contains(keyOf(target.at(position - 1)))))
                ++changes;
        }
        if (targetRow.size() < target.size())
            replaceAll(target); // a key twice: no row of it can be followed
        else if (changes <= maxRangeChanges)
            applyAsRanges(target, targetRow, present);
        else
            applyInBulk(target, targetRow, present);
    }

private:
    static constexpr int maxRangeChanges = 16;

    void applyAsRanges(const QList<Row>& target, const QHash<Key, int>& targetRow,
                       const QSet<Key>& present) {
        for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
            if (targetRow.contains(keyOf(m_rows.at(row))))
                continue;
            int first = row;
            while (first > 0 && !targetRow.contains(keyOf(m_rows.at(first - 1))))
                --first;
            beginRemoveRows({}, first, row);
            m_rows.remove(first, row - first + 1);
            endRemoveRows();
            row = first;
        }
        int position = 0;
        while (position < target.size()) {
            const Key key = keyOf(target.at(position));
            if (position < m_rows.size() && keyOf(m_rows.at(position)) == key) {
                updateRow(position, target.at(position));
                ++position;
            } else if (present.contains(key)) {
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
                while (end < target.size() && !present.contains(keyOf(target.at(end))))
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

    void applyInBulk(const QList<Row>& target, const QHash<Key, int>& targetRow,
                     const QSet<Key>& present) {
        // The rows that go are moved behind the kept ones, then removed at once.
        QList<int> newRowOf(m_rows.size());
        int kept = 0;
        for (int row = 0; row < m_rows.size(); ++row) {
            if (targetRow.contains(keyOf(m_rows.at(row))))
                newRowOf[row] = kept++;
        }
        if (kept < m_rows.size()) {
            int gone = kept;
            for (int row = 0; row < m_rows.size(); ++row) {
                if (!targetRow.contains(keyOf(m_rows.at(row))))
                    newRowOf[row] = gone++;
            }
            permute(newRowOf);
            beginRemoveRows({}, kept, int(m_rows.size()) - 1);
            m_rows.resize(kept);
            endRemoveRows();
        }
        // The new rows are appended at once, then everything takes its place.
        const int added = int(target.size()) - kept;
        if (added > 0) {
            beginInsertRows({}, kept, int(target.size()) - 1);
            m_rows.reserve(target.size());
            for (const Row& row : target) {
                if (!present.contains(keyOf(row)))
                    m_rows.append(row);
            }
            endInsertRows();
        }
        // Every row takes its place and its new values at once; the changed
        // ones, next to each other, share one dataChanged (a rescan gives
        // every entry a new record identifier).
        newRowOf.resize(m_rows.size());
        std::vector<bool> changed(target.size(), false);
        QList<int> roles;
        bool moves = false;
        for (int row = 0; row < m_rows.size(); ++row) {
            const int position = targetRow.value(keyOf(m_rows.at(row)));
            newRowOf[row] = position;
            moves = moves || position != row;
            for (int role : changedRoles(m_rows.at(row), target.at(position))) {
                changed[position] = true;
                if (!roles.contains(role))
                    roles.append(role);
            }
        }
        if (moves)
            permute(newRowOf, target);
        else
            m_rows = target;
        for (int first = 0; first < target.size(); ++first) {
            if (!changed[first])
                continue;
            int end = first + 1;
            while (end < target.size() && changed[end])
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
