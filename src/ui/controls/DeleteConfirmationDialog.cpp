/*
 * Asks before an app set is deleted and reports the answer as the dialog's result: accepted for
 * delete, rejected for keep. The constructor builds everything and connects the two buttons;
 * nothing is deleted here, so the caller has to act on the result. The accessors read the texts
 * back from the labels.
 */
#include "DeleteConfirmationDialog.h"

#include "Symbols.h"
#include "UiStyle.h"
#include "state/SetSearch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DeleteConfirmationDialog::DeleteConfirmationDialog(const AppSet& set, QWidget* parent)
    : QDialog(parent), m_set(set), m_question(new QLabel(this)), m_explanation(new QLabel(this)),
      m_keep(new QPushButton(tr("Keep Set"), this)),
      m_delete(new QPushButton(tr("Delete Set"), this)) {
    setWindowTitle(tr("Delete App Set"));
    // With the width fixed, a long set name wraps and makes the dialog taller, not wider.
    setFixedWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    auto* symbol = new QLabel(this);
    symbol->setAlignment(Qt::AlignCenter);
    // The symbol's size follows the dialog's font, and the pixel ratio keeps it sharp on dense
    // screens.
    symbol->setPixmap(Symbols::tinted(QStringLiteral("trash"), UiStyle::systemSize(32, font()),
                                      UiStyle::red(palette()), devicePixelRatioF()));
    symbol->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(symbol);

    m_question->setText(tr("Are you sure you want to delete \"%1\"?").arg(set.name));
    // The name is the user's own text, so markup in it must appear literally.
    m_question->setTextFormat(Qt::PlainText);
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setWordWrap(true);
    UiStyle::applyFont(m_question, UiStyle::TextStyle::headline);
    layout->addWidget(m_question);

    m_explanation->setText(tr("This app set contains %1. Edit > Undo brings it back.")
                               .arg(applicationCount(int(set.applications.size()))));
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setAlignment(Qt::AlignCenter);
    m_explanation->setWordWrap(true);
    m_explanation->setContentsMargins(8, 0, 8, 0);
    QPalette secondary = m_explanation->palette();
    secondary.setColor(QPalette::WindowText, UiStyle::secondary(palette()));
    m_explanation->setPalette(secondary);
    layout->addWidget(m_explanation);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->setContentsMargins(0, 4, 0, 8);
    // Equal stretches on both sides keep the pair of buttons centred.
    buttons->addStretch(1);
    buttons->addWidget(m_keep);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Return is the default button's, Escape the dialog's own rejection.
    m_keep->setAutoDefault(false);
    m_delete->setDefault(true);
    // Works on a copy of the button's palette, so just the text colour changes.
    QPalette destructive = m_delete->palette();
    destructive.setColor(QPalette::ButtonText, UiStyle::red(palette()));
    m_delete->setPalette(destructive);
    connect(m_keep, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
}

QString DeleteConfirmationDialog::question() const {
    return m_question->text();
}

QString DeleteConfirmationDialog::explanation() const {
    return m_explanation->text();
}

QString DeleteConfirmationDialog::applicationCount(int count) {
    // The wording of the count is left to SetSearch, so both places phrase it alike.
    return SetSearch::applicationCount(count);
}
