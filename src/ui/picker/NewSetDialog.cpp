/*
 * Gathers a name and a selection of applications and turns them into a set. The selection lives in
 * the view model, not in the sheet: a toggled tile changes it there, and refresh() then pulls it
 * back into the grid, the count, the capture note and the create button. A capture goes from
 * startCapture() through captureInto() to showCapture(), which overwrites that selection. Creating
 * runs over several turns: create() makes the set, finishCreation() clears the selection and
 * closes the sheet, and selectCreatedSet() selects the new set last.
 */
#include "NewSetDialog.h"

#include "AppGrid.h"
#include "AppGridView.h"
#include "CaptureNote.h"
#include "PickerSheet.h"
#include "SelectionStatus.h"
#include "platform/NextTurn.h"
#include "state/NameRules.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/NameInputField.h"
#include "ui/controls/SearchField.h"
#include "ui/controls/SheetParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The set comes by value, so the coroutine owns it and depends on neither the sheet nor the
// caller's variables.
QCoro::Task<> selectCreatedSet(TrovendaleViewModel* viewModel, AppSet set) {
    viewModel->setSelectedSet(std::move(set));
    co_return;
}

// What follows a successful create, one turn after the click.
QCoro::Task<> finishCreation(QPointer<QDialog> sheet, TrovendaleViewModel* viewModel, AppSet set) {
    // The selection outlives the sheet in the view model, and the constructor does not clear it:
    // left alone, these applications would still be ticked in the next sheet.
    viewModel->setSelectedApps({});
    viewModel->setIsFirstLaunch(false); // also stores "hasLaunched" = true
    // Started on the view model and capturing nothing of the sheet, so the selection step still
    // works once the sheet is gone.
    startOnNextTurn(viewModel, [viewModel, set] { return selectCreatedSet(viewModel, set); });
    // The pointer is null if the sheet was destroyed since the click; the steps above do not need
    // it.
    if (sheet)
        sheet->accept();
    co_return;
}

// A free coroutine whose parameters are all values: it outlives the call that started it, so a
// reference to a caller's local would dangle after the co_await.
QCoro::Task<> captureInto(QPointer<NewSetDialog> sheet, WindowPlacer* placer,
                          WorkspaceHelper* workspace, QList<AppInfo> installed, bool allWorkspaces,
                          int run) {
    const SetCapture captured =
        co_await SetCapture::take(placer, workspace, std::move(installed), allWorkspaces);
    // The sheet can be destroyed while the windows are read; the result is then dropped.
    if (sheet)
        sheet->showCapture(captured, run);
}
} // namespace

NewSetDialog::NewSetDialog(TrovendaleViewModel& viewModel, UndoManager* undoManager,
                           AppCatalogModel& catalog, AppIconCache& icons, QWidget* parent)
    : QDialog(parent), m_viewModel(viewModel), m_undoManager(undoManager),
      m_name(new NameInputField(viewModel, this)),
      m_search(new SearchField(tr("Search by app name or ID"), this)),
      m_grid(new AppGrid(AppGrid::Mode::newSet, catalog, icons, this)),
      m_status(new SelectionStatus(this)), m_cancel(new QPushButton(tr("Cancel"), this)),
      m_create(new QPushButton(tr("Create Set"), this)) {
    setFixedWidth(700);
    setMinimumHeight(400);
    setMaximumHeight(800);
    resize(700, 640);
    auto* layout = new QVBoxLayout(this);
    // No margins here, so that the dividers reach both edges; each block below brings its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_heading = SheetParts::heading(this, tr("Create New App Set"));
    layout->addWidget(m_heading);

    auto* nameBlock = new QVBoxLayout;
    nameBlock->setContentsMargins(16, 16, 16, 16);
    nameBlock->addWidget(m_name);
    layout->addLayout(nameBlock);
    layout->addWidget(SheetParts::divider(this));

    PickerSheet::addSearchAndGrid(layout, m_search, m_grid);
    PickerSheet::addFooter(layout, this, {m_status, nullptr, m_cancel, m_create});
    // Links only the name to the search; setUpButtons() continues the chain from the search
    // onwards.
    setTabOrder(m_name->lineEdit(), m_search->lineEdit());
    PickerSheet::setUpButtons(this, m_search, m_grid, m_cancel, m_create);

    connect(m_cancel, &QPushButton::clicked, this, &NewSetDialog::cancel);
    connect(m_create, &QPushButton::clicked, this, &NewSetDialog::create);
    connect(m_name, &NameInputField::textChanged, this, &NewSetDialog::refresh);
    PickerSheet::connectGrid(this, m_search, m_grid, m_viewModel, [this] { refresh(); });
    // Brings the controls in line with whatever the view model holds already, before any signal
    // arrives.
    refresh();
}

// The trimmed name is what counts, here and in create(): a name of three spaces trims to nothing
// and is refused.
bool NewSetDialog::canCreate() const {
    const QString name = NameRules::trimmed(m_name->text());
    return !name.isEmpty() && !m_viewModel.selectedApps().isEmpty() &&
           !NameRules::isTaken(name, m_viewModel.appSets());
}

void NewSetDialog::captureOpenWindows() {
    // The note doubles as the mark that capturing has begun, so a second call adds no second note
    // and starts no second capture.
    if (m_captureNote)
        return;
    setWindowTitle(tr("New Set from Open Windows"));
    m_heading->setText(windowTitle());
    // The layout holds the heading at 0, the name block at 1 and the divider at 2; inserting at 2
    // moves that divider to 3. The cast relies on the constructor having installed a QVBoxLayout.
    m_captureNote = new CaptureNote(this);
    // Under the name, before the divider above the search.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, m_captureNote);
    // Puts the check box between the name and the search, replacing the direct link made in the
    // constructor.
    setTabOrder(m_name->lineEdit(), m_captureNote->allWorkspaces());
    setTabOrder(m_captureNote->allWorkspaces(), m_search->lineEdit());
    connect(m_captureNote, &CaptureNote::allWorkspacesToggled, this, &NewSetDialog::startCapture);
    startCapture(false);
}

void NewSetDialog::startCapture(bool allWorkspaces) {
    // Each request takes a new number. If the box is ticked while run 1 is still reading, run 2
    // starts, and showCapture() discards run 1's result because 1 is not 2.
    const int run = ++m_captureRun;
    m_captureNote->showReading();
    const ViewModelServices& services = m_viewModel.services();
    // Everything the capture needs is copied now; the sheet itself is held only by a guarded
    // pointer, as it may close before the result is there.
    startOnNextTurn(this, [sheet = QPointer<NewSetDialog>(this), placer = services.placer,
                           workspace = services.workspace, installed = m_viewModel.installedApps(),
                           allWorkspaces, run] {
        return captureInto(sheet, placer, workspace, installed, allWorkspaces, run);
    });
}

void NewSetDialog::showCapture(const SetCapture& capture, int run) {
    if (run != m_captureRun || !m_captureNote)
        return; // a later capture was asked for
    // Stored before the selection changes, because that change can run refresh(), which passes the
    // ticked applications to the note only once a capture is present.
    m_capture = capture;
    QHash<QString, QString> names;
    for (const AppInfo& app : m_viewModel.installedApps())
        names.insert(app.bundleIdentifier, app.name);
    m_captureNote->showCapture(capture, names);
    // Reads the summary the note has just written, so it has to follow the note's showCapture().
    setAccessibleDescription(m_captureNote->summary()->text());
    m_viewModel.setSelectedApps(capture.applications);
    // Called directly as well, so the sheet is up to date even if the captured applications equal
    // the former selection and no change is signalled.
    refresh();
}

void NewSetDialog::refresh() {
    const QStringList selected = m_viewModel.selectedApps();
    // The note exists from the first request on, but has nothing to narrow down until a result has
    // come.
    if (m_captureNote && m_capture)
        m_captureNote->setChosen(selected);
    m_grid->setSelectedApps(selected);
    m_search->setResultCount(m_grid->resultCount());
    m_status->setCount(int(selected.size()));
    m_create->setEnabled(canCreate());
}

void NewSetDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_name->setFocus(Qt::OtherFocusReason);
}

void NewSetDialog::create() {
    // Checked again at the moment of creating, as the button's state dates from the last
    // refresh().
    if (!canCreate())
        return;
    const auto created = m_viewModel.createAppSet(NameRules::trimmed(m_name->text()), m_undoManager,
                                                  m_capture ? m_capture->arrangement.placements
                                                            : QList<AppPlacement>());
    if (!created)
        return; // the view model's error says why; the sheet keeps its contents
    QPointer<QDialog> sheet(this);
    TrovendaleViewModel* viewModel = &m_viewModel;
    // A copy for the lambda, which runs after this function and its `created` have ended.
    const AppSet set = *created;
    startOnNextTurn(viewModel,
                    [sheet, viewModel, set] { return finishCreation(sheet, viewModel, set); });
}

// Empties the shared selection as well as closing, so that the abandoned ticks do not stay in the
// view model.
void NewSetDialog::cancel() {
    m_viewModel.setSelectedApps({});
    reject();
}
