#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

// One section of a picker's grid over the catalogue model: the applications
// that match the search text (name or bundle identifier, case-insensitive,
// as typed), narrowed to the chosen ones, to the others, or not at all.
class AppFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    enum class Section { all, selected, available };

    explicit AppFilterModel(Section section, QObject* parent = nullptr);

    void setSearchText(const QString& text);
    const QString& searchText() const { return m_searchText; }
    void setSelectedApps(const QSet<QString>& bundleIds);
    // Applications never offered in the available section (those already in the set).
    void setExcludedApps(const QSet<QString>& bundleIds);

    // A chosen application reports itself checked (to screen readers too).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static bool matches(const QString& searchText, const QString& name, const QString& bundleId);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool accepts(const QString& name, const QString& bundleId) const;

    Section m_section;
    QString m_searchText;
    QSet<QString> m_selected;
    QSet<QString> m_excluded;
};
