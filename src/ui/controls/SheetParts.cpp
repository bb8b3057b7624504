#include "SheetParts.h"

#include "ElidedLabel.h"
#include "UiStyle.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace SheetParts {

QLabel* heading(QDialog* sheet, const QString& title) {
    sheet->setWindowTitle(title);
    // Cut with an ellipsis where the sheet is too narrow: a long name does
    // not widen the sheet.
    auto* label = new ElidedLabel(sheet);
    label->setFullText(title);
    UiStyle::applyFont(label, UiStyle::TextStyle::title3);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(0, 8, 0, 4);
    return label;
}

QWidget* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

void makeProminent(QPushButton* button) {
    button->setDefault(true);
    tint(button);
}

void tint(QPushButton* button) {
    // Enabled only: a disabled button keeps the style's disabled look.
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, palette.color(group, QPalette::Highlight));
        palette.setColor(group, QPalette::ButtonText,
                         palette.color(group, QPalette::HighlightedText));
    }
    button->setPalette(palette);
}

} // namespace SheetParts
