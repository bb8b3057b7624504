/*
 * Offers a workspace and a place for one application, preset from its current placement, and
 * builds a new AppPlacement from the two choices when placement() is called. Each item carries a
 * number as its data, and the choices are read by that number and not by row, since some items are
 * there only at times. What an item cannot say by itself, such as a rectangle or a monitor, comes
 * from the copies kept of the current and the open window's placement. The dialog stores nothing
 * elsewhere: the caller reads placement().
 */
#include "PlaceDialog.h"

#include "ui/controls/SheetParts.h"
#include "ui/controls/UiStyle.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Workspace items: "Any" and "Current" first, then the numbered ones.
constexpr int anyWorkspace = -1;
} // namespace

PlaceDialog::PlaceDialog(const Choices& choices, const AppPlacement& current, QWidget* parent)
    : QDialog(parent), m_current(current), m_workspaces(choices.workspaces),
      m_asItIs(choices.asItIs), m_workspace(new QComboBox(this)), m_place(new QComboBox(this)) {
    setMinimumWidth(340);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SheetParts::heading(this, tr("Place “%1”").arg(choices.appName)));

    // In the items -1 stands for a placement without a workspace, so no real workspace value may
    // be -1.
    m_workspace->addItem(tr("Any"), anyWorkspace);
    m_workspace->addItem(tr("Current"), AppPlacement::currentWorkspace);
    // Workspaces count from 1, list positions from 0. Names "1" and "Mail" become "Workspace 1"
    // and "Mail (workspace 2)", as a name that is just the number would only repeat it.
    for (qsizetype i = 0; i < choices.workspaces.size(); ++i) {
        const QString number = QString::number(i + 1);
        const QString& name = choices.workspaces[i];
        m_workspace->addItem(name == number ? tr("Workspace %1").arg(number)
                                            : tr("%1 (workspace %2)").arg(name, number),
                             int(i + 1));
    }
    // A workspace this desktop does not have is kept as it was chosen.
    if (current.workspace && m_workspace->findData(*current.workspace) < 0)
        m_workspace->addItem(tr("Workspace %1").arg(*current.workspace), *current.workspace);
    // findData() gives -1 for data it does not find, and the first item, "Any", is then chosen.
    m_workspace->setCurrentIndex(
        std::max(0, m_workspace->findData(current.workspace.value_or(anyWorkspace))));
    m_workspace->setAccessibleName(tr("Workspace"));

    m_place->addItem(tr("None"), none);
    m_place->addItem(tr("Maximised"), maximised);
    m_place->addItem(tr("Left half"), leftHalf);
    m_place->addItem(tr("Right half"), rightHalf);
    if (m_asItIs)
        m_place->addItem(tr("As it is now"), asItIs);
    // A rectangle has no named item, so it gets one of its own. Without it the dialog would open
    // at "None", and confirming it unchanged would lose the rectangle.
    if (current.place == AppPlacement::Place::rect)
        m_place->addItem(
            tr("As it was placed (%1×%2)").arg(current.rect.width()).arg(current.rect.height()),
            kept);
    const int chosen = current.place == AppPlacement::Place::maximised   ? maximised
                       : current.place == AppPlacement::Place::leftHalf  ? leftHalf
                       : current.place == AppPlacement::Place::rightHalf ? rightHalf
                       : current.place == AppPlacement::Place::rect      ? kept
                                                                         : none;
    m_place->setCurrentIndex(std::max(0, m_place->findData(chosen)));
    m_place->setAccessibleName(tr("Place on screen"));

    auto* form = new QFormLayout;
    form->addRow(tr("&Workspace:"), m_workspace);
    form->addRow(tr("&Place:"), m_place);
    layout->addLayout(form);

    // Only the note is added: both choices stay enabled, as the placement is stored all the same.
    if (!choices.canPlace) {
        auto* note = new QLabel(tr("This desktop does not let one application move another's "
                                   "windows. The placement is kept and used on other desktops."),
                                this);
        note->setWordWrap(true);
        note->setTextFormat(Qt::PlainText);
        UiStyle::applyFont(note, UiStyle::TextStyle::caption);
        layout->addWidget(note);
    }

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_confirm = buttons->addButton(tr("Place"), QDialogButtonBox::AcceptRole);
    m_confirm->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

AppPlacement PlaceDialog::placement() const {
    AppPlacement placement;
    placement.bundleId = m_current.bundleId;
    const int workspace = m_workspace->currentData().toInt();
    // For "Any" the workspace stays unset, so that -1 does not get into the placement.
    if (workspace != anyWorkspace)
        placement.workspace = workspace;
    // A name is stored only if it says more than the number: with "1" and "Mail", choosing 2
    // stores "Mail". Otherwise an unchanged workspace keeps the name it had, which matters for one
    // that this desktop lacks or does not name.
    if (workspace >= 1 && workspace <= m_workspaces.size() &&
        m_workspaces[workspace - 1] != QString::number(workspace))
        placement.workspaceName = m_workspaces[workspace - 1];
    else if (workspace == m_current.workspace.value_or(anyWorkspace))
        placement.workspaceName = m_current.workspaceName;
    switch (m_place->currentData().toInt()) {
    case maximised:
        placement.place = AppPlacement::Place::maximised;
        break;
    case leftHalf:
        placement.place = AppPlacement::Place::leftHalf;
        break;
    case rightHalf:
        placement.place = AppPlacement::Place::rightHalf;
        break;
    case asItIs:
        // This item exists only if m_asItIs holds a value, so it can be dereferenced here.
        placement.place = m_asItIs->place;
        placement.rect = m_asItIs->rect;
        placement.monitor = m_asItIs->monitor;
        break;
    case kept:
        // Place, rectangle and monitor belong together and are taken over unchanged.
        placement.place = m_current.place;
        placement.rect = m_current.rect;
        placement.monitor = m_current.monitor;
        break;
    // "None" leaves the place that a new AppPlacement starts with.
    default:
        break;
    }
    return placement;
}
