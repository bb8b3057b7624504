#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QLabel;
class QWidget;

// The window's text styles and named colours, derived from the application
// font and the palette so that the user's font size and colour scheme hold.
namespace UiStyle {

enum class TextStyle {
    body,
    largeTitle,
    title2,
    title3,
    headline,
    subheadline,
    caption,
    caption2,
};

QFont font(TextStyle style, const QFont& base);
// "system font size N": N/13 of the body size, in pixels.
int systemSize(double points, const QFont& base);
void applyFont(class QWidget* widget, TextStyle style);
// A plain-text label that wraps, in the text style and, where asked, the
// secondary colour.
QLabel* textLabel(const QString& text, TextStyle style, QWidget* parent, bool secondary = false);

bool isDark(const QPalette& palette);
// The contrast ratio of text in `foreground` (its alpha drawn over the
// background) on `background`: 1 to 21.
double contrast(const QColor& foreground, const QColor& background);
// What secondary text needs against the window and a view's base.
inline constexpr double minimumContrast = 4.5;
// Secondary text: readable (minimumContrast) on the window and on views.
QColor secondary(const QPalette& palette);
QColor quaternary(const QPalette& palette);
QColor accent(const QPalette& palette);
QColor separator(const QPalette& palette);
QColor red(const QPalette& palette);
QColor green(const QPalette& palette);
QColor withAlpha(QColor color, double opacity);

} // namespace UiStyle
