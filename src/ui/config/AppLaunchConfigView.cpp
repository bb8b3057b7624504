/*
 * Edits what one application opens, as two lists (paths and links) of which the selected type
 * decides the one shown, tested and saved. The constructor fills the state, build() creates the
 * widgets once, and refresh() then derives everything visible from that state. User actions change
 * a list, the type or the error text and call refresh() again, which rebuilds the rows and asks
 * the rules whether Test and Save may be pressed. An application that supports neither kind gets a
 * short notice instead, and the editing widgets stay null. Trial runs are coroutines that may
 * outlive the sheet.
 */
#include "AppLaunchConfigView.h"

#include "platform/NextTurn.h"
#include "ui/controls/EmptyStateView.h"
#include "ui/controls/SheetParts.h"
#include "ui/controls/Symbols.h"
#include "ui/controls/UiStyle.h"
#include "workspace/LinkInput.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int sheetWidth = 400;
// 400 less two margins of 16 and 40 for the button leaves 328 pixels, at which titles and paths
// are elided.
constexpr int textWidth = sheetWidth - 2 * 16 - 40; // beside a row's remove button

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // File names and links come from outside; without this, QLabel could take one that looks like
    // markup for rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Changes one role in a copy of the label's own palette, so the other colours stay as they were.
void colour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QToolButton* symbolButton(const QString& symbol, const QColor& colour, const QString& name,
                          QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(QIcon(Symbols::tinted(symbol, 16, colour, parent->devicePixelRatioF())));
    // The button shows no text, so the name has to reach screen readers and the tooltip
    // separately.
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

// A link as its row shows it: the host, else the text itself.
QString linkTitle(const QString& text) {
    const QUrl url(text);
    if (!url.isValid())
        return text;
    // A web link with a long path is shortened to its host, while a mailto link has no host and is
    // shown whole.
    return url.host().isEmpty() ? text : url.host();
}
} // namespace

// The capabilities are asked for with m_app, not with the parameter, which has been moved from by
// then. This relies on m_app and m_rules being declared before m_capabilities.
AppLaunchConfigView::AppLaunchConfigView(AppInfo app, std::optional<AppLaunchConfig> existing,
                                         LaunchConfigRules& rules, QWidget* parent)
    : QDialog(parent), m_app(std::move(app)), m_rules(rules),
      m_capabilities(rules.launchCapabilities(m_app)) {
    if (existing) {
        // The saved action holds one kind of item: it fills the matching list and the other one
        // starts empty.
        const bool links = existing->action.kind() == LaunchAction::Kind::urls;
        m_type = links ? LaunchType::url : LaunchType::file;
        (links ? m_links : m_paths) = existing->action.items();
    } else if (m_capabilities.supportsLinks && !m_capabilities.supportsFiles) {
        m_type = LaunchType::url;
    }
    // An application that takes only links is always edited as links.
    if (m_capabilities.supportsLinks && !m_capabilities.supportsFiles)
        m_type = LaunchType::url;
    // The widgets must exist before refresh() fills them in and before one of them can take the
    // focus.
    build();
    refresh();
    // The sheet opens where the user starts: typing a link, or adding a file.
    if (isSupported())
        (m_type == LaunchType::url ? static_cast<QWidget*>(m_linkField) : m_addFile)->setFocus();
}

void AppLaunchConfigView::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // 400 wide, as tall as the content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With a fixed-size layout the width follows the content, so an invisible spacer of 368 pixels
    // plus the two margins of 16 holds the sheet at 400 or more.
    layout->addItem(new QSpacerItem(sheetWidth - 32, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    layout->addWidget(SheetParts::heading(this, tr("Launch %1 with...").arg(m_app.name)));

    // Leaves before any editing widget is created. Code that uses those pointers has to check
    // isSupported() or the pointer itself, as refresh() and itemProblems() do.
    if (!isSupported()) {
        layout->addWidget(new EmptyStateView(
            tr("Configuration Not Available"), QStringLiteral("exclamationmark.triangle.fill"),
            tr("%1 doesn't support opening files or links.").arg(m_app.name), this));
        // Nothing to choose: a way out besides Escape.
        auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
        // Close has the reject role in a button box, so pressing it arrives as rejected().
        connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(close);
        close->button(QDialogButtonBox::Close)->setFocus();
        return;
    }

    if (showsTypePicker()) {
        auto* tabs = new QHBoxLayout;
        tabs->setSpacing(0);
        // A button group is exclusive by default, so checking one tab unchecks the other.
        auto* group = new QButtonGroup(this);
        m_filesTab = new QPushButton(tr("Files"), this);
        m_linksTab = new QPushButton(tr("Links"), this);
        for (QPushButton* tab : {m_filesTab, m_linksTab}) {
            tab->setCheckable(true);
            tab->setAutoDefault(false);
            tab->setAccessibleDescription(tr("Open Type"));
            group->addButton(tab);
            tabs->addWidget(tab);
        }
        // Connected to clicked, not toggled: refresh() calls setChecked() on the tabs, which emits
        // toggled and would lead back into setSelectedType().
        connect(m_filesTab, &QPushButton::clicked, this,
                [this] { setSelectedType(LaunchType::file); });
        connect(m_linksTab, &QPushButton::clicked, this,
                [this] { setSelectedType(LaunchType::url); });
        layout->addLayout(tabs);
    }

    const QColor secondary = UiStyle::secondary(palette());
    m_filesSection = new QWidget(this);
    auto* files = new QVBoxLayout(m_filesSection);
    files->setContentsMargins(0, 0, 0, 0);
    files->setSpacing(8);
    m_fileRows = new QVBoxLayout;
    m_fileRows->setSpacing(8);
    // Nesting the rows in the section's layout is what lets itemProblems() find the section
    // through parentWidget().
    files->addLayout(m_fileRows);
    m_addFile = new QPushButton(tr("Add File..."), m_filesSection);
    m_addFile->setAutoDefault(false);
    // The file dialog picks one kind at a time; either kind of item will do.
    auto* kinds = new QMenu(m_addFile);
    kinds->addAction(tr("File..."), this, [this] { chooseItem(false); });
    kinds->addAction(tr("Folder..."), this, [this] { chooseItem(true); });
    m_addFile->setMenu(kinds);
    files->addWidget(m_addFile, 0, Qt::AlignLeft);
    layout->addWidget(m_filesSection);

    m_linksSection = new QWidget(this);
    auto* links = new QVBoxLayout(m_linksSection);
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(8);
    m_linkRows = new QVBoxLayout;
    m_linkRows->setSpacing(8);
    links->addLayout(m_linkRows);
    auto* input = new QHBoxLayout;
    m_linkField = new QLineEdit(m_linksSection);
    m_linkField->setPlaceholderText(tr("Enter a link"));
    m_linkField->setAccessibleName(tr("Link"));
    m_linkField->setMinimumHeight(24);
    m_addLink = symbolButton(QStringLiteral("plus.circle.fill"), UiStyle::accent(palette()),
                             tr("Add Link"), m_linksSection);
    input->addWidget(m_linkField, 1);
    input->addWidget(m_addLink);
    links->addLayout(input);
    m_hint = plainLabel(QString(), m_linksSection);
    m_hint->setWordWrap(true); // "Will open in" a long name: wrapped, not a wider sheet
    UiStyle::applyFont(m_hint, UiStyle::TextStyle::caption);
    colour(m_hint, secondary);
    links->addWidget(m_hint);
    layout->addWidget(m_linksSection);
    // Plain Return in the field reaches the add button, never Save.
    connect(m_linkField, &QLineEdit::returnPressed, this, &AppLaunchConfigView::addCurrentLink);
    connect(m_addLink, &QToolButton::clicked, this, &AppLaunchConfigView::addCurrentLink);
    // Each keystroke runs a full refresh, because the hint and the add button depend on the typed
    // text. For that reason refresh() must never write to the field.
    connect(m_linkField, &QLineEdit::textChanged, this, &AppLaunchConfigView::refresh);
    // Lets eventFilter() see Ctrl+Return before the field handles it.
    m_linkField->installEventFilter(this);

    m_errorLine = plainLabel(QString(), this);
    m_errorLine->setWordWrap(true);
    UiStyle::applyFont(m_errorLine, UiStyle::TextStyle::caption);
    colour(m_errorLine, UiStyle::red(palette()));
    layout->addWidget(m_errorLine);
    layout->addWidget(SheetParts::divider(this));

    auto* buttons = new QHBoxLayout;
    m_test = new QPushButton(tr("Test"), this);
    m_test->setToolTip(tr("Test this configuration before saving"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape));
    m_save = new QPushButton(tr("Save"), this);
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // The keypad's Enter saves too, as it does in the link field.
    auto* enter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    // click() does nothing on a disabled button, so this shortcut obeys the same validity check as
    // Save itself.
    connect(enter, &QShortcut::activated, m_save, &QPushButton::click);
    SheetParts::makeProminent(m_save);
    // No default button: Return belongs to the link field's add button.
    for (QPushButton* button : {m_test, m_cancel, m_save}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and one of them would
        // then answer Return.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(m_test);
    buttons->addStretch(1);
    buttons->setSpacing(8);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(m_test, &QPushButton::clicked, this, &AppLaunchConfigView::startTest);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AppLaunchConfigView::saveConfiguration);
}

bool AppLaunchConfigView::showsTypePicker() const {
    return m_capabilities.supportsFiles && m_capabilities.supportsLinks;
}

QString AppLaunchConfigView::errorMessage() const {
    return m_error;
}

// Reads the reasons back from the labels that itemRow() created, so the result matches what is on
// screen. The row layouts are null when the application is unsupported.
QStringList AppLaunchConfigView::itemProblems() const {
    QStringList problems;
    for (QVBoxLayout* rows : {m_fileRows, m_linkRows}) {
        // isVisibleTo() asks whether the section would show with the sheet, so the answer is right
        // even before the sheet is opened.
        if (!rows || !rows->parentWidget()->isVisibleTo(this))
            continue;
        for (int i = 0; i < rows->count(); ++i) {
            QWidget* row = rows->itemAt(i)->widget();
            if (const auto* reason =
                    row ? row->findChild<QLabel*>(QStringLiteral("itemProblem")) : nullptr)
                problems.append(reason->text());
        }
    }
    return problems;
}

QString AppLaunchConfigView::hint() const {
    // A link already in the list takes precedence: from then on the hint names the application and
    // no longer comments on the typed text.
    if (!m_links.isEmpty())
        return tr("Will open in %1").arg(m_app.name);
    const QString typed = m_linkField ? m_linkField->text() : QString();
    if (typed.isEmpty())
        return {};
    return LinkInput::isValidLinkInput(typed.trimmed()) ? tr("Press Return to add link")
                                                        : tr("Enter a valid web link");
}

// Both lists are kept when the type changes, so switching to the other tab and back loses no
// entries.
void AppLaunchConfigView::setSelectedType(LaunchType type) {
    m_type = type;
    refresh();
}

void AppLaunchConfigView::refresh() {
    if (!isSupported())
        return;
    const bool files = m_type == LaunchType::file && m_capabilities.supportsFiles;
    if (m_filesTab) {
        m_filesTab->setChecked(m_type == LaunchType::file);
        m_linksTab->setChecked(m_type == LaunchType::url);
        // The chosen segment in the accent colour; a checked button alone
        // is drawn sunken, greyer than the one not chosen.
        for (QPushButton* tab : {m_filesTab, m_linksTab}) {
            // Drops the tint of an earlier refresh first; otherwise a tab that is no longer chosen
            // would keep the accent colour.
            tab->setPalette(QPalette());
            if (tab->isChecked())
                SheetParts::tint(tab);
        }
    }
    m_filesSection->setVisible(files);
    m_linksSection->setVisible(!files && m_capabilities.supportsLinks);
    rebuildRows();
    m_hint->setText(hint());
    m_hint->setVisible(!m_hint->text().isEmpty());
    m_addLink->setEnabled(!m_linkField->text().isEmpty());
    m_errorLine->setText(m_error);
    m_errorLine->setVisible(!m_error.isEmpty());
    // Validity comes from the rules alone. An error left by a trial run stays visible but does not
    // turn Save off.
    const bool valid = m_rules.isConfigurationValid(m_type, m_paths, m_links, m_app);
    m_test->setEnabled(valid);
    m_save->setEnabled(valid);
}

// Builds one row with title, optional detail, the problem if there is one, and a remove button.
// The button keeps a reference to `list`, so pass a member that outlives the row, never a
// temporary.
QWidget* AppLaunchConfigView::itemRow(const QString& title, const QString& detail,
                                      const QString& item, QStringList& list, LaunchType type) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // A title with a detail below it may lose its end, as the detail gives the full text; a title
    // standing alone keeps both its start and its end.
    auto* titleLabel =
        plainLabel(fontMetrics().elidedText(
                       title, detail.isEmpty() ? Qt::ElideMiddle : Qt::ElideRight, textWidth),
                   row);
    texts->addWidget(titleLabel);
    if (!detail.isEmpty()) {
        auto* detailLabel = plainLabel(QString(), row);
        UiStyle::applyFont(detailLabel, UiStyle::TextStyle::caption);
        colour(detailLabel, UiStyle::secondary(palette()));
        // Measured with the label's own font, so the caption style has to be applied before this.
        detailLabel->setText(
            QFontMetrics(detailLabel->font()).elidedText(detail, Qt::ElideMiddle, textWidth));
        detailLabel->setToolTip(detail);
        texts->addWidget(detailLabel);
    }
    // The row at fault says why Save and Test are off.
    if (const std::optional<QString> problem = m_rules.itemProblem(type, item, m_app)) {
        colour(titleLabel, UiStyle::red(palette()));
        auto* reason = plainLabel(*problem, row);
        // itemProblems() finds the label by this name; change both together.
        reason->setObjectName(QStringLiteral("itemProblem"));
        reason->setWordWrap(true);
        UiStyle::applyFont(reason, UiStyle::TextStyle::caption);
        colour(reason, UiStyle::red(palette()));
        texts->addWidget(reason);
        row->setAccessibleDescription(*problem);
    }
    layout->addLayout(texts, 1);
    // A blank entry still gets a name a screen reader can say.
    const QString removeName =
        title.trimmed().isEmpty() ? tr("Remove empty entry") : tr("Remove %1").arg(title);
    auto* remove =
        symbolButton(QStringLiteral("minus.circle.fill"), UiStyle::red(palette()), removeName, row);
    // `item` is captured by value because the argument refers to an element of the very list that
    // removeAll() changes.
    connect(remove, &QToolButton::clicked, this, [this, &list, item] {
        // Removes every equal entry, so duplicates in a saved configuration disappear together.
        list.removeAll(item);
        refresh();
    });
    layout->addWidget(remove);
    return row;
}

// Throws all rows of both lists away and builds them anew, so a row never has to be matched to a
// changed list.
void AppLaunchConfigView::rebuildRows() {
    for (QVBoxLayout* rows : {m_fileRows, m_linkRows}) {
        while (QLayoutItem* item = rows->takeAt(0)) {
            // A remove button may be the sender of this rebuild: delete later.
            if (item->widget())
                item->widget()->deleteLater();
            // Deleting the layout item does not delete its widget, which is why the widget is
            // handled separately above.
            delete item;
        }
    }
    for (const QString& path : std::as_const(m_paths))
        m_fileRows->addWidget(
            itemRow(QFileInfo(path).fileName(), path, path, m_paths, LaunchType::file));
    for (const QString& link : std::as_const(m_links))
        m_linkRows->addWidget(itemRow(linkTitle(link), QString(), link, m_links, LaunchType::url));
}

void AppLaunchConfigView::addPickedFile(const PickedFile& picked) {
    // The rules decide whether the path joins the list; refresh() then shows the list and error
    // text as they stand afterwards.
    m_rules.acceptPickedFile(picked, m_paths, m_error);
    refresh();
}

void AppLaunchConfigView::chooseItem(bool folder) {
    auto* dialog = new QFileDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        addPickedFile({QUrl::fromLocalFile(path), QString()});
    });
    // open() returns at once and the choice arrives through fileSelected. Cancelling emits nothing
    // there, so the list stays unchanged.
    dialog->open();
}

void AppLaunchConfigView::addCurrentLink() {
    const QString typed = m_linkField->text();
    if (typed.isEmpty())
        return;
    // Not checked here: an invalid entry stays visible and blocks saving until removed.
    const QString link = typed.trimmed();
    // A duplicate is not added again, but the field is still cleared. Two typed spaces become an
    // empty entry, which gets a row of its own with a remove button.
    if (!m_links.contains(link))
        m_links.append(link);
    m_linkField->clear();
    refresh();
}

void AppLaunchConfigView::saveConfiguration() {
    // The check is needed although the button is disabled itself, because eventFilter() calls this
    // method directly.
    if (!m_save->isEnabled())
        return;
    // A link typed but not yet added is saved too if it is valid: with one link listed and a
    // second in the field, both are handed over. An invalid one is left out.
    if (m_type == LaunchType::url && !m_linkField->text().isEmpty()) {
        const QString link = m_linkField->text().trimmed();
        if (LinkInput::isValidLinkInput(link) && !m_links.contains(link))
            m_links.append(link);
    }
    const bool links = m_type == LaunchType::url;
    // The list of the type not selected is dropped from the result, even if it has entries.
    Q_EMIT saved({m_app.bundleIdentifier,
                  links ? LaunchAction::urls(m_links) : LaunchAction::files(m_paths)});
}

bool AppLaunchConfigView::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Return reaches the field only while Save is disabled; the field
    // would take it as a plain Return and add the link.
    if (watched == m_linkField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifier is tested with & rather than compared, since the keypad's Enter carries the
        // keypad modifier as well.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() & Qt::ControlModifier) {
            saveConfiguration();
            // Swallows the key, so the field never sees it as Return.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AppLaunchConfigView::startTest() {
    // A second press while a run goes on runs again once that one is over.
    if (m_testing) {
        // A flag, not a counter: five presses during one run lead to one further run.
        m_testAgain = true;
        return;
    }
    m_testing = true;
    startOnNextTurn(this, [this] { return runTest(); });
}

QCoro::Task<> AppLaunchConfigView::runTest() {
    // The sheet may be deleted while the answer is awaited, so no member may be touched after the
    // wait until this pointer has been checked.
    QPointer<AppLaunchConfigView> self(this);
    const bool links = m_type == LaunchType::url;
    const UserText error = co_await m_rules.testConfiguration(m_app.bundleIdentifier,
                                                              links ? m_links : m_paths, links);
    if (!self)
        co_return;
    m_error = error.localized();
    refresh();
    // m_testing stays true between the two runs and testFinished() waits for the last one. The
    // repeat reads the type and lists afresh, so edits made meanwhile are tested.
    if (m_testAgain) {
        m_testAgain = false;
        startOnNextTurn(this, [this] { return runTest(); });
        co_return;
    }
    m_testing = false;
    Q_EMIT testFinished();
}
