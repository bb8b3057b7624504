#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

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

    void applyRows(const QList<Row>& target) {
        if (m_rows.isEmpty()) {
            if (target.isEmpty())
                return;
            beginInsertRows({}, 0, int(target.size()) - 1);
            m_rows = target;
            endInsertRows();
            return;
        }
        QSet<Key> wanted;
        wanted.reserve(target.size());
        for (const Row& row : target)
            wanted.insert(keyOf(row));
        for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
            if (wanted.contains(keyOf(m_rows.at(row))))
                continue;
            int first = row;
            while (first > 0 && !wanted.contains(keyOf(m_rows.at(first - 1))))
                --first;
            beginRemoveRows({}, first, row);
            m_rows.remove(first, row - first + 1);
            endRemoveRows();
            row = first;
        }
        for (int position = 0; position < target.size(); ++position) {
            const Row& next = target.at(position);
            const Key key = keyOf(next);
            if (position < m_rows.size() && keyOf(m_rows.at(position)) == key) {
                updateRow(position, next);
                continue;
            }
            int found = -1;
            for (int row = position + 1; row < m_rows.size(); ++row) {
                if (keyOf(m_rows.at(row)) == key) {
                    found = row;
                    break;
                }
            }
            if (found >= 0) {
                beginMoveRows({}, found, found, {}, position);
                m_rows.move(found, position);
                endMoveRows();
                updateRow(position, next);
            } else {
                beginInsertRows({}, position, position);
                m_rows.insert(position, next);
                endInsertRows();
            }
        }
    }

private:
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
