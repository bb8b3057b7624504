#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Pieces every sheet shares.
namespace SheetParts {

// The sheet's title as its window title and as a heading at its top (the
// window manager's title bar may be small or hidden).
QLabel* heading(QDialog* sheet, const QString& title);
// A horizontal separator line.
QWidget* divider(QWidget* parent);
// The sheet's confirming button: its default button, drawn in the accent colour.
void makeProminent(QPushButton* button);
// Draws the button in the accent colour (a chosen segment of a switch).
void tint(QPushButton* button);

} // namespace SheetParts
