/*
 * Builds a fixed column of symbol, title and description once, in the constructor, and afterwards
 * answers questions about the text from the labels themselves. Colours and sizes come from the
 * palette and font the widget has at that moment.
 */
#include "EmptyStateView.h"

#include "Symbols.h"
#include "UiStyle.h"

#include <QLabel>
#include <QVBoxLayout>

EmptyStateView::EmptyStateView(const QString& title, const QString& symbol,
                               const QString& description, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(title, this)),
      m_description(new QLabel(description, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    // This stretch and the equal one at the end share the spare height, which keeps the column in
    // the middle.
    layout->addStretch(1);
    auto* image = new QLabel(this);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(Symbols::tinted(symbol, UiStyle::systemSize(36, font()),
                                     UiStyle::secondary(palette()), devicePixelRatioF()));
    layout->addWidget(image);
    m_title->setAlignment(Qt::AlignCenter);
    // Plain text shows a title such as "<b>" as typed instead of reading it as markup.
    m_title->setTextFormat(Qt::PlainText);
    UiStyle::applyFont(m_title, UiStyle::TextStyle::headline);
    layout->addWidget(m_title);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_description->setTextFormat(Qt::PlainText);
    UiStyle::applyFont(m_description, UiStyle::TextStyle::subheadline);
    QPalette secondary = m_description->palette();
    secondary.setColor(QPalette::WindowText, UiStyle::secondary(palette()));
    m_description->setPalette(secondary);
    layout->addWidget(m_description);
    layout->addStretch(1);
    setAccessibleName(title);
    setAccessibleDescription(description);
}

QString EmptyStateView::title() const {
    return m_title->text();
}

QString EmptyStateView::description() const {
    return m_description->text();
}
