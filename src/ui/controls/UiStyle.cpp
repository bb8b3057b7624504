#include "UiStyle.h"

#include <QWidget>
#include <cmath>

namespace UiStyle {

QFont font(TextStyle style, const QFont& base) {
    QFont font = base;
    double scale = 1.0;
    switch (style) {
    case TextStyle::body:
        return font;
    case TextStyle::largeTitle:
        scale = 2.0;
        font.setBold(true);
        break;
    case TextStyle::title2:
        scale = 1.35;
        break;
    case TextStyle::title3:
        scale = 1.2;
        break;
    case TextStyle::headline:
        font.setWeight(QFont::DemiBold);
        break;
    case TextStyle::subheadline:
        scale = 0.92;
        break;
    case TextStyle::caption:
        scale = 0.85;
        break;
    case TextStyle::caption2:
        scale = 0.78;
        break;
    }
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    return font;
}

int systemSize(double points, const QFont& base) {
    const double bodyPixels = base.pixelSize() > 0 ? base.pixelSize() : base.pointSizeF() * 96 / 72;
    return std::max(1, int(std::lround(points / 13.0 * bodyPixels)));
}

void applyFont(QWidget* widget, TextStyle style) {
    widget->setFont(font(style, widget->font()));
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor secondary(const QPalette& palette) {
    return palette.color(QPalette::PlaceholderText);
}

QColor quaternary(const QPalette& palette) {
    return withAlpha(palette.color(QPalette::Text), 0.18);
}

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

QColor separator(const QPalette& palette) {
    return palette.color(QPalette::Mid);
}

QColor red(const QPalette& palette) {
    return isDark(palette) ? QColor(0xff6961) : QColor(0xd9342b);
}

QColor green(const QPalette& palette) {
    return isDark(palette) ? QColor(0x5fd47a) : QColor(0x2e9d4f);
}

QColor withAlpha(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace UiStyle
