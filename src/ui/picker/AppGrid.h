#pragma once

#include <QWidget>

class AppCatalogModel;
class AppFilterModel;
class AppGridView;
class AppIconCache;
class QLabel;
class QPushButton;
class QScrollArea;
class TileFlight;

// The two-section grid of both picker sheets: the chosen applications that
// match the search, then the others ("Available"), or the no-results block.
// Toggling a tile moves it to the other section through the selection.
class AppGrid : public QWidget {
    Q_OBJECT

public:
    enum class Mode { newSet, existingSet };

    AppGrid(Mode mode, AppCatalogModel& catalog, AppIconCache& icons, QWidget* parent = nullptr);

    void setSearchText(const QString& text);
    void setSelectedApps(const QStringList& bundleIds);
    void setExcludedApps(const QStringList& bundleIds);

    // The matches of the search in both sections, the selected and the available ones.
    int matchCount() const;
    int selectedCount() const;
    int availableCount() const;
    // What the search field counts: every match for a new set, the available ones otherwise.
    int resultCount() const;

    AppGridView* selectedView() const { return m_selectedView; }
    AppGridView* availableView() const { return m_availableView; }
    QLabel* selectedHeader() const { return m_selectedHeader; }
    QLabel* availableHeader() const { return m_availableHeader; }
    QWidget* noResults() const { return m_noResults; }
    QLabel* noResultsMessage() const { return m_noResultsMessage; }
    QPushButton* clearSearchButton() const { return m_clearSearch; }
    QScrollArea* scrollArea() const { return m_scroll; }
    TileFlight* flight() const { return m_flight; }
    // The grid's controls in the order Tab visits them, shown or not.
    QList<QWidget*> tabOrder() const;

Q_SIGNALS:
    void toggled(const QString& bundleId);
    void clearSearchRequested();
    // The sections' contents changed: the search, the choice or the catalogue.
    void contentsChanged();

private:
    void refresh();
    QWidget* makeNoResults();
    void keepFocus(AppGridView* from, AppGridView* to, const QString& bundleId, int row);

    Mode m_mode;
    QString m_searchText;
    AppFilterModel* m_selected;
    AppFilterModel* m_available;
    QScrollArea* m_scroll;
    QLabel* m_selectedHeader;
    AppGridView* m_selectedView;
    QWidget* m_divider;
    QLabel* m_availableHeader;
    AppGridView* m_availableView;
    QWidget* m_noResults;
    QLabel* m_noResultsMessage = nullptr;
    QPushButton* m_clearSearch = nullptr;
    TileFlight* m_flight = nullptr;
};
