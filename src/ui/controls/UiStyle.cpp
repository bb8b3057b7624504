/*
 * Derives fonts and colours from a base font and a palette instead of fixing them. Fonts are the
 * base scaled by a factor for each style. Secondary text is chosen by measurement: candidate
 * colours are blended, turned into luminance and compared by contrast ratio with both the window
 * and the view background until one is readable. The remaining colours are palette roles or a pair
 * of shades picked by whether the window is dark.
 */
#include "UiStyle.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace UiStyle {

// Scales whichever unit the base font uses: 10 points as title2 become 13.5 points. Body returns
// the base untouched, and headline changes only the weight, as its scale stays 1.0.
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
    // A font set in pixels reports a point size of -1. Its pixel size must be a whole number above
    // zero, so 13 pixels as caption (11.05) become 11.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    return font;
}

int systemSize(double points, const QFont& base) {
    // A font set in points has a pixel size of -1 and is converted at 96 dots per inch, whatever
    // the screen's own value. With a base of 10 points (13.33 pixels), 14 gives 14.36, rounded to
    // 14; with a base of 13 pixels, N gives N pixels.
    const double bodyPixels = base.pixelSize() > 0 ? base.pixelSize() : base.pointSizeF() * 96 / 72;
    return std::max(1, int(std::lround(points / 13.0 * bodyPixels)));
}

void applyFont(QWidget* widget, TextStyle style) {
    // From the application's font for this kind of widget, never from the
    // widget's own: applied again (each launch restyles a button), a style
    // must not scale what it scaled before.
    widget->setFont(font(style, QApplication::font(widget)));
}

QLabel* textLabel(const QString& text, TextStyle style, QWidget* parent, bool secondary) {
    auto* label = new QLabel(text, parent);
    // Without this, QLabel would guess the format and could render names containing markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    applyFont(label, style);
    if (secondary) {
        QPalette palette = label->palette();
        // Qualified because the bool parameter of the same name hides the function here.
        palette.setColor(QPalette::WindowText, UiStyle::secondary(palette));
        label->setPalette(palette);
    }
    return label;
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

namespace {
// Relative luminance as WCAG defines it: each sRGB channel is made linear before weighting. The
// weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor& colour) {
    const auto channel = [](float value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// An amount of 1.0 gives `over` and 0.0 gives `under`. The alpha of both inputs is ignored and the
// result is opaque.
QColor mixed(const QColor& over, const QColor& under, double amount) {
    const QColor a = over.toRgb(), b = under.toRgb();
    const auto mix = [amount](float x, float y) { return float(x * amount + y * (1.0 - amount)); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()));
}

// The lower contrast of `colour` drawn on the window and on a view's base.
double worstContrast(const QColor& colour, const QPalette& palette) {
    // 21 is the highest ratio there is (black on white), so it never hides a measured value.
    double worst = 21.0;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        worst = std::min(worst, contrast(colour, palette.color(role)));
    return worst;
}
} // namespace

double contrast(const QColor& foreground, const QColor& background) {
    // Luminance knows no alpha, so translucent text is first blended into the colour the eye sees.
    const QColor seen = mixed(foreground, background, foreground.alphaF());
    const double a = luminance(seen), b = luminance(background);
    // Sorting the two makes the ratio the same for light on dark and dark on light. Black on white
    // gives 1.05 / 0.05 = 21; equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor secondary(const QPalette& palette) {
    // The placeholder colour where it reads; some colour schemes leave it
    // black at half strength on a dark window. Then the text colour, toned
    // down towards the window no further than readable text allows.
    const QColor placeholder = palette.color(QPalette::PlaceholderText);
    if (worstContrast(placeholder, palette) >= minimumContrast)
        return placeholder;
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    // Starts with the faintest blend and moves towards the full text colour, so the first that
    // passes is the most toned down. White text on a black window and base passes at once: the 0.6
    // grey has a contrast of about 7.4. If no blend passes, the plain text colour is returned,
    // even if it is below the minimum itself.
    for (double amount = 0.6; amount < 1.0; amount += 0.05) {
        const QColor toned = mixed(text, window, amount);
        if (worstContrast(toned, palette) >= minimumContrast)
            return toned;
    }
    return text;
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
    // The lighter shade goes on a dark window, the deeper one on a light window; green does the
    // same.
    return isDark(palette) ? QColor(0xff6961) : QColor(0xd9342b);
}

QColor green(const QPalette& palette) {
    return isDark(palette) ? QColor(0x5fd47a) : QColor(0x2e9d4f);
}

QColor withAlpha(QColor color, double opacity) {
    // Multiplies the alpha the colour already has: 0.5 with an opacity of 0.18 gives 0.09.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace UiStyle
