#include "RenameDialog.h"

#include "state/NameRules.h"
#include "ui/controls/SheetParts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RenameDialog::RenameDialog(const AppSet& set, const QString& name, QWidget* parent)
    : QDialog(parent), m_set(set), m_name(new QLineEdit(name, this)) {
    setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SheetParts::heading(this, tr("Rename App Set")));
    m_name->setPlaceholderText(tr("Name"));
    m_name->setAccessibleName(tr("Name"));
    m_name->setClearButtonEnabled(false);
    layout->addWidget(m_name);
    auto* buttons = new QDialogButtonBox(this);
    m_keep = buttons->addButton(tr("Keep Set"), QDialogButtonBox::RejectRole);
    m_rename = buttons->addButton(tr("Rename"), QDialogButtonBox::AcceptRole);
    m_rename->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto refresh = [this] {
        m_rename->setEnabled(!NameRules::trimmed(m_name->text()).isEmpty());
    };
    connect(m_name, &QLineEdit::textChanged, this, refresh);
    refresh();
    m_name->selectAll();
}

QString RenameDialog::name() const {
    return m_name->text();
}
