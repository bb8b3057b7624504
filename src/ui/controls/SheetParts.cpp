#include "SheetParts.h"

#include "UiStyle.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace SheetParts {

QLabel* heading(QDialog* sheet, const QString& title) {
    sheet->setWindowTitle(title);
    auto* label = new QLabel(title, sheet);
    label->setTextFormat(Qt::PlainText);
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
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, UiStyle::accent(palette));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
    button->setPalette(palette);
}

} // namespace SheetParts
