/*
 * Combines a line edit, a match count and a clear button in a rounded frame it paints itself.
 * Typing, setText and clear all change the edit, whose textChanged signal runs refresh and is then
 * passed on to the owner. The owner does the searching and hands the number back through
 * setResultCount, which refreshes again. Return is passed on as submitted.
 */
#include "SearchField.h"

#include "Symbols.h"
#include "UiStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

SearchField::SearchField(const QString& placeholder, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_count(new QLabel(this)),
      m_clear(new QToolButton(this)) {
    setFixedHeight(28);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* symbol = new QLabel(this);
    symbol->setFixedWidth(28);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(Symbols::tinted(QStringLiteral("magnifyingglass"), 16,
                                      UiStyle::secondary(palette()), devicePixelRatioF()));
    layout->addWidget(symbol);

    m_edit->setFrame(false);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAccessibleName(placeholder);
    // Turns off the macOS focus ring, which would be drawn around the edit inside the painted
    // frame.
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setStyleSheet(QStringLiteral("background: transparent"));
    // The filter sees Escape before the line edit does, and so before it can reach the window.
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit, 1);

    UiStyle::applyFont(m_count, UiStyle::TextStyle::caption);
    QPalette countPalette = m_count->palette();
    countPalette.setColor(QPalette::WindowText, UiStyle::secondary(palette()));
    m_count->setPalette(countPalette);
    m_count->setContentsMargins(0, 0, 4, 0);
    layout->addWidget(m_count);

    m_clear->setAutoRaise(true);
    m_clear->setFixedWidth(28);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setToolTip(tr("Clear search"));
    m_clear->setAccessibleName(tr("Clear search"));
    m_clear->setIcon(QIcon(Symbols::tinted(QStringLiteral("xmark.circle.fill"), 12,
                                           UiStyle::secondary(palette()), devicePixelRatioF())));
    m_clear->setIconSize(QSize(12, 12));
    layout->addWidget(m_clear);

    // Connected to this class's clear and not the edit's, so that a click also brings the focus
    // back.
    connect(m_clear, &QToolButton::clicked, this, &SearchField::clear);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Comes before the signal: a listener that calls setResultCount from its slot then has the
        // last word on the count shown.
        refresh();
        Q_EMIT textChanged(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, &SearchField::submitted);
    setFocusProxy(m_edit);
    refresh();
}

QString SearchField::text() const {
    return m_edit->text();
}

void SearchField::setText(const QString& text) {
    m_edit->setText(text);
}

void SearchField::setResultCount(std::optional<int> count) {
    // A null count hides the label; zero is a result and is shown.
    m_resultCount = count;
    refresh();
}

void SearchField::clear() {
    // If there was text, this emits textChanged, so the buttons and the owner follow without a
    // further call.
    m_edit->clear();
    m_edit->setFocus(Qt::OtherFocusReason);
}

QString SearchField::countText(int count) {
    // tr replaces %n with the count and lets a translation choose the plural form.
    return tr("%n match(es)", nullptr, count);
}

void SearchField::refresh() {
    const bool hasText = !m_edit->text().isEmpty();
    m_clear->setVisible(hasText);
    // A count set while the field is empty is kept but hidden: 3 matches appear as soon as text is
    // typed, until the owner sets another number.
    m_count->setVisible(hasText && m_resultCount.has_value());
    if (m_resultCount)
        m_count->setText(countText(*m_resultCount));
}

bool SearchField::eventFilter(QObject* watched, QEvent* event) {
    // Modifiers must be none, so Shift+Escape is not taken for a clear.
    if (watched == m_edit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier &&
        !m_edit->text().isEmpty()) {
        clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the 0.5 pen width on each side keeps the whole outline inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addRoundedRect(frame, 6, 6);
    painter.fillPath(shape, UiStyle::withAlpha(palette().color(QPalette::Window), 0.8));
    painter.setPen(QPen(UiStyle::separator(palette()), 0.5));
    painter.drawPath(shape);
}
