/*
 * Lets the user type a set name and judges it at each change against the names the view model
 * holds. The line edit is the one store of the text: a change runs refresh, which recomputes the
 * checkmark, clear button, warning and border, and then textChanged is emitted. The frame is a
 * plain widget whose painting is done here, through an event filter that also watches the edit's
 * focus.
 */
#include "NameInputField.h"

#include "Symbols.h"
#include "UiStyle.h"
#include "state/NameRules.h"
#include "state/TrovendaleViewModel.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

// Members are initialised in the order the class declares them, so m_frame and m_warningRow must
// stay declared before the widgets that take them as parent.
NameInputField::NameInputField(const TrovendaleViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_frame(new QWidget(this)),
      m_edit(new QLineEdit(m_frame)), m_check(new QLabel(m_frame)),
      m_clear(new QToolButton(m_frame)), m_warningRow(new QWidget(this)),
      m_warningSymbol(new QLabel(m_warningRow)), m_warning(new QLabel(m_warningRow)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* row = new QHBoxLayout(m_frame);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    m_edit->setFrame(false);
    // Lets the rounded background painted on the frame show through.
    m_edit->setStyleSheet(QStringLiteral("background: transparent"));
    const QString placeholder =
        tr("Name your app set - e.g., Work Apps, Design Tools, Team Projects");
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAccessibleName(placeholder);
    UiStyle::applyFont(m_edit, UiStyle::TextStyle::headline);
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);

    m_check->setPixmap(Symbols::tinted(QStringLiteral("checkmark.circle.fill"), 16,
                                       UiStyle::green(palette()), devicePixelRatioF()));
    m_check->setAccessibleName(tr("Name is valid"));
    row->addWidget(m_check);

    m_clear->setAutoRaise(true);
    // A click on the button leaves the focus in the edit, so typing can go on at once.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setToolTip(tr("Clear name"));
    m_clear->setAccessibleName(tr("Clear name"));
    m_clear->setIcon(QIcon(Symbols::tinted(QStringLiteral("xmark.circle.fill"), 16,
                                           UiStyle::secondary(palette()), devicePixelRatioF())));
    row->addWidget(m_clear);
    // Their room is kept while they are hidden: the field does not grow at
    // the first character typed and push the sheet down.
    for (QWidget* shownWhenTyped :
         {static_cast<QWidget*>(m_check), static_cast<QWidget*>(m_clear)}) {
        QSizePolicy policy = shownWhenTyped->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        shownWhenTyped->setSizePolicy(policy);
    }
    m_frame->installEventFilter(this);
    layout->addWidget(m_frame);

    auto* warningLayout = new QHBoxLayout(m_warningRow);
    warningLayout->setContentsMargins(0, 2, 0, 0);
    warningLayout->setSpacing(4);
    QPalette warningPalette = m_warning->palette();
    warningPalette.setColor(QPalette::WindowText, UiStyle::red(palette()));
    m_warning->setPalette(warningPalette);
    UiStyle::applyFont(m_warning, UiStyle::TextStyle::caption);
    m_warning->setTextFormat(Qt::PlainText);
    // Measured after the caption font is applied, so the symbol is as tall as the line beside it.
    const int symbolSize = QFontMetrics(m_warning->font()).height();
    m_warningSymbol->setPixmap(Symbols::tinted(QStringLiteral("exclamationmark.triangle.fill"),
                                               symbolSize, UiStyle::red(palette()),
                                               devicePixelRatioF()));
    warningLayout->addWidget(m_warningSymbol);
    warningLayout->addWidget(m_warning, 1);
    layout->addWidget(m_warningRow);

    connect(m_clear, &QToolButton::clicked, m_edit, &QLineEdit::clear);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Refreshed before the signal, so a listener finds the checkmark and warning already
        // matching the new text.
        refresh();
        Q_EMIT textChanged(text);
    });
    setFocusProxy(m_edit);
    // Sets the starting state: with an empty edit the checkmark, clear button and warning row are
    // all hidden.
    refresh();
}

QString NameInputField::text() const {
    return m_edit->text();
}

void NameInputField::setText(const QString& text) {
    m_edit->setText(text);
}

std::optional<QString> NameInputField::validationMessage() const {
    // An empty name gets no message, yet isValid refuses it: null here means nothing to warn
    // about, not a usable name.
    const QString name = NameRules::trimmed(m_edit->text());
    if (name.isEmpty())
        return std::nullopt;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QList<AppSet> sets = m_viewModel.appSets();
    for (const AppSet& set : sets) {
        // The collator ignores case: with a set "Work", typing "WORK" compares as 0 and gives the
        // message.
        if (collator.compare(set.name, name) == 0)
            return tr("An app set with this name already exists");
    }
    return std::nullopt;
}

bool NameInputField::isValid() const {
    return !NameRules::trimmed(m_edit->text()).isEmpty() && !validationMessage();
}

bool NameInputField::showsWarning() const {
    // Asks whether the row was hidden explicitly. isVisible would also be false while the window
    // is not shown yet.
    return !m_warningRow->isHidden();
}

bool NameInputField::showsAccentBorder() const {
    return m_edit->hasFocus() || isValid();
}

void NameInputField::refresh() {
    const auto message = validationMessage();
    m_check->setVisible(isValid());
    m_clear->setVisible(!m_edit->text().isEmpty());
    m_warningRow->setVisible(message.has_value());
    m_warning->setText(message.value_or(QString()));
    // The border depends on validity, so it is repainted even when the focus has not moved.
    m_frame->update();
}

bool NameInputField::eventFilter(QObject* watched, QEvent* event) {
    // A focus change merely schedules a repaint and goes on to the edit, which needs it for its
    // cursor.
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_frame->update();
    if (watched == m_frame && event->type() == QEvent::Paint) {
        QPainter painter(m_frame);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool accent = showsAccentBorder();
        const qreal width = accent ? 2.0 : 0.5;
        // A pen is centred on its path, so the shape moves in by half its width: 1 for the accent,
        // 0.25 for the separator. Otherwise the outer half would be clipped.
        const QRectF frame =
            QRectF(m_frame->rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        QPainterPath shape;
        shape.addRoundedRect(frame, 8, 8);
        painter.fillPath(shape, palette().color(QPalette::Base));
        painter.setPen(
            QPen(accent ? UiStyle::accent(palette()) : UiStyle::separator(palette()), width));
        painter.drawPath(shape);
        // The frame's own paint handler is skipped; its child widgets still paint themselves on
        // top.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
