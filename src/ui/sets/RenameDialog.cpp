/*
 * Edits a set's name without renaming anything itself: it emits renameRequested() and leaves the
 * outcome to whoever is connected. That receiver reads name(), then closes the dialog or calls
 * showProblem(). Any edit clears the message again.
 */
#include "RenameDialog.h"

#include "state/NameRules.h"
#include "ui/controls/SheetParts.h"
#include "ui/controls/UiStyle.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RenameDialog::RenameDialog(const AppSet& set, const QString& name, QWidget* parent)
    : QDialog(parent), m_set(set), m_name(new QLineEdit(name, this)), m_problem(new QLabel(this)) {
    setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SheetParts::heading(this, tr("Rename App Set")));
    m_name->setPlaceholderText(tr("Name"));
    m_name->setAccessibleName(tr("Name"));
    m_name->setClearButtonEnabled(false);
    layout->addWidget(m_name);
    // A message may quote a name containing characters such as "<"; plain text shows them as
    // typed.
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    UiStyle::applyFont(m_problem, UiStyle::TextStyle::caption);
    QPalette problemPalette = m_problem->palette();
    problemPalette.setColor(QPalette::WindowText, UiStyle::red(problemPalette));
    m_problem->setPalette(problemPalette);
    m_problem->hide();
    layout->addWidget(m_problem);
    auto* buttons = new QDialogButtonBox(this);
    m_keep = buttons->addButton(tr("Keep Set"), QDialogButtonBox::RejectRole);
    m_rename = buttons->addButton(tr("Rename"), QDialogButtonBox::AcceptRole);
    m_rename->setDefault(true);
    layout->addWidget(buttons);
    // Not connected to accept(), so pressing "Rename" does not close the dialog by itself.
    connect(buttons, &QDialogButtonBox::accepted, this, &RenameDialog::renameRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Trimming is only for the test: " Work " enables the button and name() still returns it with
    // its blanks.
    const auto refresh = [this] {
        m_rename->setEnabled(!NameRules::trimmed(m_name->text()).isEmpty());
        showProblem(QString());
    };
    connect(m_name, &QLineEdit::textChanged, this, refresh);
    // Setting the text in the constructor came before the connection, so the button's first state
    // is worked out here.
    refresh();
    m_name->selectAll();
}

QString RenameDialog::name() const {
    return m_name->text();
}

void RenameDialog::showProblem(const QString& text) {
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
    // Lets assistive technology read the reason on the field itself; an empty text removes it.
    m_name->setAccessibleDescription(text);
}
