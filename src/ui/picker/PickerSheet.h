#pragma once

#include <QList>
#include <functional>

class AppGrid;
class QDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;
class SearchField;
class TrovendaleViewModel;

// What the two picker sheets (a new set, adding to a set) share: the search
// above the grid, the footer, and the search's and the grid's wiring.
namespace PickerSheet {

// The search field in its block, then the grid taking the free height.
void addSearchAndGrid(QVBoxLayout* layout, SearchField* search, AppGrid* grid);
// The footer under a divider: `widgets` from left to right, nullptr where
// the free width goes.
void addFooter(QVBoxLayout* layout, QDialog* sheet, const QList<QWidget*>& widgets);
// Cancel and confirm by keyboard, the confirming button prominent, and the
// tab order from the search through the grid to the two buttons.
void setUpButtons(QDialog* sheet, SearchField* search, AppGrid* grid, QPushButton* cancel,
                  QPushButton* confirm);
// The search filters the grid, a toggled tile toggles the view model's
// selection, and `refresh` runs when the search, the selection or the sets
// change.
void connectGrid(QDialog* sheet, SearchField* search, AppGrid* grid, TrovendaleViewModel& viewModel,
                 const std::function<void()>& refresh);

} // namespace PickerSheet
