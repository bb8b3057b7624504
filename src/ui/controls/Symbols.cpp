/*
 * Turns design names of symbols into icons and pixmaps. A name is looked up in a fixed table that
 * pairs it with a desktop theme icon and an SVG in the program's resources. The theme icon is
 * preferred; otherwise an icon engine draws the SVG in a palette colour read at each paint. The
 * engine and outside callers share one path, tinted, which asks the global pixmap cache first and
 * renders only on a miss.
 */
#include "Symbols.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

// Stays outside the namespaces below because Q_INIT_RESOURCE declares an external function and
// does not work inside a namespace.
static void initSymbolResources() {
    Q_INIT_RESOURCE(symbols);
}

namespace Symbols {

namespace {
struct Symbol {
    const char* name;
    const char* themeName; // freedesktop icon naming
    const char* drawing;   // in the program's resources
};

// Several names share a theme icon (three map to "list-add"), so under a desktop theme they can
// look alike; only the drawings tell them apart. Names must be unique, as the first match wins.
constexpr Symbol table[] = {
    {"rectangle.stack", "view-app-grid", "rectangle-stack"},
    {"rectangle.stack.badge.plus", "list-add", "rectangle-stack-plus"},
    {"play.circle", "media-playback-start", "play-circle"},
    {"play.fill", "media-playback-start", "play"},
    {"stop.fill", "media-playback-stop", "stop"},
    {"gearshape", "preferences-system", "gear"},
    {"plus", "list-add", "plus"},
    {"trash", "edit-delete", "trash"},
    {"square.stack.3d.up", "view-list", "stack-3d"},
    {"square.stack.3d.up.slash", "action-unavailable", "stack-3d-slash"},
    {"magnifyingglass", "edit-find", "magnifier"},
    {"xmark.circle.fill", "edit-clear", "xmark-circle"},
    {"checkmark.circle.fill", "emblem-ok", "checkmark-circle"},
    {"exclamationmark.triangle.fill", "dialog-warning", "warning"},
    {"app.badge.checkmark", "emblem-default", "app-checkmark"},
    {"folder", "folder", "folder"},
    {"app", "application-x-executable", "application"},
    {"globe", "applications-internet", "globe"},
    {"link", "insert-link", "link"},
    {"link.badge.plus", "insert-link", "link-plus"},
    {"doc", "text-x-generic", "doc"},
    {"doc.on.doc", "edit-copy", "doc-on-doc"},
    {"minus.circle.fill", "list-remove", "minus-circle"},
    {"plus.circle.fill", "list-add", "plus-circle"},
    {"list.number", "view-sort-ascending", "list-number"},
};

// Matches the whole name, case included. The pointer leads into the constant table, so it stays
// valid and nobody frees it.
const Symbol* find(const QString& name) {
    for (const auto& symbol : table) {
        if (name == QLatin1String(symbol.name))
            return &symbol;
    }
    return nullptr;
}

QByteArray drawing(const Symbol& symbol) {
    // The drawings live in a static library's resources, which the linker
    // would drop unless they are asked for by name.
    static const bool registered = [] {
        initSymbolResources();
        return true;
    }();
    Q_UNUSED(registered)
    QFile file(QStringLiteral(":/symbols/%1.svg").arg(QLatin1String(symbol.drawing)));
    // A drawing that cannot be opened gives empty data, and the symbol then renders as a
    // transparent pixmap.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The drawing in one colour, rendered.
QPixmap render(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio) {
    const Symbol* found = find(symbol);
    // Device pixels: size 16 at ratio 1.25 gives 20. The minimum of 1 keeps a size of 0 from
    // making a null pixmap, which cannot be painted on.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    // A new pixmap's contents are undefined, so it is cleared before drawing. An unknown symbol
    // returns just this blank pixmap.
    pixmap.fill(Qt::transparent);
    if (!found)
        return pixmap;
    QByteArray svg = drawing(*found);
    // HexRgb leaves out the alpha, so the SVG gets an opaque colour and the painter's opacity
    // below brings the transparency back.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPainter painter(&pixmap);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter);
    painter.end();
    // Set once the drawing has filled the raw pixels: 20 pixels at ratio 1.25 are then drawn 16
    // units wide.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// The program's own drawing in the palette's text colour of the moment, so
// that it follows a change between light and dark.
class TintedEngine : public QIconEngine {
public:
    explicit TintedEngine(QString symbol) : m_symbol(std::move(symbol)) {}
    // The shorter side of the rectangle sets the symbol's size, and the device's ratio keeps it
    // sharp on a scaled screen.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(
            rect, tinted(m_symbol, qMin(rect.width(), rect.height()), colour(mode), ratio));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return tinted(m_symbol, qMin(size.width(), size.height()), colour(mode));
    }
    QIconEngine* clone() const override { return new TintedEngine(m_symbol); }

private:
    // Reads the application palette on every call and stores nothing, which is how a change of
    // scheme reaches icons already handed out.
    static QColor colour(QIcon::Mode mode) {
        const QPalette palette = QGuiApplication::palette();
        return palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal,
                             mode == QIcon::Selected ? QPalette::HighlightedText
                                                     : QPalette::WindowText);
    }
    QString m_symbol;
};
} // namespace

QString themeName(const QString& symbol) {
    const Symbol* found = find(symbol);
    return found ? QLatin1String(found->themeName) : QString();
}

QIcon icon(const QString& symbol) {
    const Symbol* found = find(symbol);
    if (!found)
        return {};
    const QIcon themed = QIcon::fromTheme(QLatin1String(found->themeName));
    if (!themed.isNull())
        return themed;
    // QIcon takes ownership of the engine. The name was found above, so the engine never holds one
    // outside the table.
    return QIcon(new TintedEngine(symbol));
}

// The key holds everything that changes the result, alpha included: "trash" at 16 in opaque red at
// ratio 1 ends in "trash:16:ffff0000:1". A new input to render must join the key, or stale pixmaps
// would come back. The cache may drop entries at any time; a dropped one is rendered again.
QPixmap tinted(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio) {
    // Every row and button paints its symbols again on each repaint: render
    // each drawing once per size and colour.
    const QString key = QStringLiteral("vantorelle-symbol:%1:%2:%3:%4")
                            .arg(symbol)
                            .arg(size)
                            .arg(color.rgba(), 0, 16)
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = render(symbol, size, color, devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace Symbols
