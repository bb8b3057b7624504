/*
 * Builds the whole page once, in the constructor: a column of fixed width with a symbol, a title,
 * an introduction, three feature rows and a button. Fonts, tints and pixmap sizes are taken from
 * the widget's state at that time. The page creates no set itself; a click on the button is passed
 * on as createRequested().
 */
#include "WelcomePage.h"

#include "ui/controls/SheetParts.h"
#include "ui/controls/Symbols.h"
#include "ui/controls/UiStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WelcomePage::WelcomePage(QWidget* parent)
    : QWidget(parent), m_create(new QPushButton(tr("Create Your First Set"), this)) {
    auto* outer = new QHBoxLayout(this);
    auto* column = new QWidget(this);
    // The equal stretches on both sides share what is left: a page 1000 wide leaves about 200 on
    // each side, margins included.
    column->setFixedWidth(600);
    outer->addStretch(1);
    outer->addWidget(column);
    outer->addStretch(1);

    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(24);
    // Together with the stretch added last, this centres the content vertically when the page is
    // taller than it needs.
    layout->addStretch(1);
    auto* symbol = new QLabel(column);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setContentsMargins(0, 40, 0, 0);
    symbol->setPixmap(Symbols::tinted(QStringLiteral("rectangle.stack"),
                                      UiStyle::systemSize(64, font()), UiStyle::accent(palette()),
                                      devicePixelRatioF()));
    layout->addWidget(symbol);
    auto* title =
        UiStyle::textLabel(tr("Welcome to Vantorelle"), UiStyle::TextStyle::largeTitle, column);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* intro = UiStyle::textLabel(
        tr("Launch your favorite apps together with a single click. Create custom "
           "sets for work, creativity, or any workflow."),
        UiStyle::TextStyle::title3, column, true);
    intro->setAlignment(Qt::AlignCenter);
    intro->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(intro);

    auto* features = new QVBoxLayout;
    features->setSpacing(24);
    features->addWidget(
        featureRow(QStringLiteral("rectangle.stack.badge.plus"), tr("Create Custom Sets"),
                   tr("Organize your apps into perfect combinations for any task")));
    features->addWidget(featureRow(QStringLiteral("play.circle"), tr("One-Click Launch"),
                                   tr("Start all your apps instantly, exactly how you want them")));
    features->addWidget(featureRow(QStringLiteral("gearshape"), tr("Smart Configuration"),
                                   tr("Set up apps to open specific files or URLs automatically")));
    // The rows take the column's width (less a margin): centred between
    // stretches, their wrapping texts would keep to their narrowest.
    features->setContentsMargins(40, 20, 40, 20);
    layout->addLayout(features);

    SheetParts::makeProminent(m_create);
    m_create->setMinimumHeight(32);
    QFont large = m_create->font();
    // Scales the button's own font, so the size follows the user's setting: 10 points become 11.
    large.setPointSizeF(large.pointSizeF() * 1.1);
    m_create->setFont(large);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 40);
    // The stretches keep the button at its natural width; alone in the row it would be widened to
    // fill the column.
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_create);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    layout->addStretch(1);
    connect(m_create, &QPushButton::clicked, this, &WelcomePage::createRequested);
}

// Builds one row, with the symbol on the left and the title above its description. The row starts
// as a child of the page and moves to the column once the features layout is added there.
QWidget* WelcomePage::featureRow(const QString& symbol, const QString& title,
                                 const QString& description) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* image = new QLabel(row);
    // The fixed width lines up the texts of all rows: they start 24 + 16 = 40 from the row's left
    // edge, whatever the symbol's shape.
    image->setFixedWidth(24);
    image->setAlignment(Qt::AlignCenter);
    // The symbol grows with the title font but stays within its label: a line height of 20 gives
    // 20, while 30 is cut to 24.
    const int size = QFontMetrics(UiStyle::font(UiStyle::TextStyle::title2, font())).height();
    image->setPixmap(
        Symbols::tinted(symbol, qMin(size, 24), UiStyle::accent(palette()), devicePixelRatioF()));
    layout->addWidget(image);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(UiStyle::textLabel(title, UiStyle::TextStyle::headline, row));
    texts->addWidget(UiStyle::textLabel(description, UiStyle::TextStyle::subheadline, row, true));
    // The stretch factor gives the texts all the width the symbol leaves, so the description wraps
    // as late as possible.
    layout->addLayout(texts, 1);
    return row;
}
