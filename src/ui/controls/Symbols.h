#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The symbols the window draws, named as in the design ("trash", "plus"...).
namespace Symbols {

// The desktop theme's icon for the symbol, else the program's own drawing in
// the text colour. A name outside the table gives a null icon.
QIcon icon(const QString& symbol);
// The program's own drawing of the symbol in one colour, for symbols whose
// colour carries meaning (red, the accent, secondary).
QPixmap tinted(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio = 1.0);
// The freedesktop icon name of a symbol; empty for one outside the table.
QString themeName(const QString& symbol);

} // namespace Symbols
