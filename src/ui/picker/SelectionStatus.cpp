/*
 * Shows a count beside a symbol, both in the secondary colour; setCount() sets the text, the
 * accessible name and the visibility together, so they cannot disagree.
 */
#include "SelectionStatus.h"

#include "ui/controls/Symbols.h"
#include "ui/controls/UiStyle.h"

#include <QHBoxLayout>
#include <QLabel>

SelectionStatus::SelectionStatus(QWidget* parent) : QWidget(parent), m_text(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    UiStyle::applyFont(m_text, UiStyle::TextStyle::subheadline);
    QPalette secondary = m_text->palette();
    secondary.setColor(QPalette::WindowText, UiStyle::secondary(palette()));
    m_text->setPalette(secondary);
    auto* symbol = new QLabel(this);
    // Measured after applyFont(), so the symbol is as tall as a line of the text beside it.
    const int size = QFontMetrics(m_text->font()).height();
    symbol->setPixmap(Symbols::tinted(QStringLiteral("app.badge.checkmark"), size,
                                      UiStyle::secondary(palette()), devicePixelRatioF()));
    layout->addWidget(symbol);
    layout->addWidget(m_text);
    // Starts hidden, with a valid text.
    setCount(0);
}

void SelectionStatus::setCount(int count) {
    // Qt puts the count in place of %n and lets a translation choose the plural form.
    m_text->setText(tr("%n app(s) selected", nullptr, count));
    setAccessibleName(m_text->text());
    setVisible(count > 0);
}

QString SelectionStatus::text() const {
    return m_text->text();
}
