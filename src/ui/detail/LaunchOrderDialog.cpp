/*
 * Shows the applications as rows of a list and lets the user rearrange those rows. The rows are
 * the only record of the new order: dragging and Alt with an arrow key both change them, and
 * applications() reads them from top to bottom. The list passed in is not touched, so a caller
 * takes the new order only after the dialog was accepted.
 */
#include "LaunchOrderDialog.h"

#include "ui/controls/SheetParts.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

LaunchOrderDialog::LaunchOrderDialog(const QString& setName, const QStringList& applications,
                                     const QHash<QString, QString>& names, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(SheetParts::heading(this, tr("Launch Order of \"%1\"").arg(setName)));
    auto* help =
        new QLabel(tr("Drag the applications, or move one with Alt+Up and Alt+Down."), this);
    help->setWordWrap(true);
    layout->addWidget(help);
    for (const QString& bundleId : applications) {
        auto* item = new QListWidgetItem(names.value(bundleId, bundleId), m_list);
        // The order is read back from this role and not from the text, as two applications may
        // show the same name.
        item->setData(Qt::UserRole, bundleId);
    }
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(tr("Launch order"));
    // In an empty list no row becomes current, and moveCurrent() then does nothing.
    m_list->setCurrentRow(0);
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Cancel)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape));
    m_save = buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    SheetParts::makeProminent(m_save);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(SheetParts::divider(this));
    layout->addWidget(buttons);
    resize(360, 420);
}

QStringList LaunchOrderDialog::applications() const {
    QStringList result;
    for (int row = 0; row < m_list->count(); ++row)
        result.append(m_list->item(row)->data(Qt::UserRole).toString());
    return result;
}

void LaunchOrderDialog::moveCurrent(int by) {
    const int row = m_list->currentRow();
    const int target = row + by;
    // The current row is -1 when there is none. At the ends the move is dropped: with three rows,
    // row 2 moved by 1 would give 3.
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    // Taking the item hands its ownership over until it is inserted again. The target also fits
    // the shortened list: moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(target, item);
    // The moved row is made current again, so that repeated presses carry the same application on.
    m_list->setCurrentRow(target);
}

bool LaunchOrderDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::AltModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            moveCurrent(key->key() == Qt::Key_Up ? -1 : 1);
            // Handled even when the row is already at an end, so that the list does not move its
            // current row instead.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
