/*
 * Builds and wires the parts of a picker sheet without keeping state of its own. The layout
 * functions append to the layout they are given, so addSearchAndGrid() has to come before
 * addFooter(). Once connectGrid() has run, a toggled tile goes to the view model, whose change
 * signal calls the sheet's `refresh`; the grid is not expected to update the sheet directly.
 */
#include "PickerSheet.h"

#include "AppGrid.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/SearchField.h"
#include "ui/controls/SheetParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace PickerSheet {

void addSearchAndGrid(QVBoxLayout* layout, SearchField* search, AppGrid* grid) {
    auto* searchBlock = new QVBoxLayout;
    searchBlock->setContentsMargins(16, 12, 16, 12);
    searchBlock->addWidget(search);
    layout->addLayout(searchBlock);
    layout->addWidget(grid, 1);
}

void addFooter(QVBoxLayout* layout, QDialog* sheet, const QList<QWidget*>& widgets) {
    layout->addWidget(SheetParts::divider(sheet));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8); // the sheet's own layout has none
    // The new-set sheet passes status, nullptr, cancel, create: the stretch in second place pushes
    // the two buttons to the right edge.
    for (QWidget* widget : widgets) {
        if (widget)
            footer->addWidget(widget);
        else
            footer->addStretch(1);
    }
    layout->addLayout(footer);
}

void setUpButtons(QDialog* sheet, SearchField* search, AppGrid* grid, QPushButton* cancel,
                  QPushButton* confirm) {
    // An auto-default button becomes the dialog's default while it has the focus; Cancel must not
    // take Return over that way.
    cancel->setAutoDefault(false);
    cancel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape));
    SheetParts::makeProminent(confirm);
    confirm->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Linked pair by pair, from first to last, since each call places one widget directly after
    // the one before.
    const QList<QWidget*> chain =
        QList<QWidget*>{search->lineEdit()} + grid->tabOrder() + QList<QWidget*>{cancel, confirm};
    for (qsizetype i = 1; i < chain.size(); ++i)
        sheet->setTabOrder(chain.at(i - 1), chain.at(i));
}

void connectGrid(QDialog* sheet, SearchField* search, AppGrid* grid, TrovendaleViewModel& viewModel,
                 const std::function<void()>& refresh) {
    // With the sheet as context, the connection ends with it and the captured pointers are not
    // used afterwards. The grid filters first, because `refresh` may read its result count.
    QObject::connect(search, &SearchField::textChanged, sheet,
                     [grid, refresh](const QString& text) {
                         grid->setSearchText(text);
                         refresh();
                     });
    QObject::connect(grid, &AppGrid::clearSearchRequested, search, &SearchField::clear);
    QObject::connect(grid, &AppGrid::toggled, &viewModel, &TrovendaleViewModel::toggleSelectedApp);
    // An application installed while the sheet is open counts at once.
    QObject::connect(grid, &AppGrid::contentsChanged, sheet,
                     [search, grid] { search->setResultCount(grid->resultCount()); });
    // These two would otherwise outlive the sheet, as their sender is the view model.
    QObject::connect(&viewModel, &TrovendaleViewModel::selectedAppsChanged, sheet, refresh);
    QObject::connect(&viewModel, &TrovendaleViewModel::appSetsChanged, sheet, refresh);
}

} // namespace PickerSheet
