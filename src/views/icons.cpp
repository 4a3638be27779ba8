/*
 * Registers the icon font built into the application once, then hands out its glyphs as text, as a
 * sized font and as QIcons. loadFont caches the registered family name in a function-local static,
 * so later calls return at once; font() calls it first and falls back to a fixed family name when
 * registration failed. icon() wraps a code point and a colour in a GlyphIconEngine, whose pixmaps
 * come from the same paint call, so each size and scale is drawn fresh rather than scaled from one
 * picture.
 */
#include "views/icons.h"

#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace icons {
namespace {

QString &loadedFamily()
{
    // Stays empty until loadFont succeeds; its emptiness is the only "not loaded yet" marker.
    static QString family;
    return family;
}

// Paints one glyph of the icon font, crisp at every size.
class GlyphIconEngine final : public QIconEngine
{
public:
    GlyphIconEngine(char16_t codePoint, const QColor &colour) : m_codePoint(codePoint), m_colour(colour) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor colour = m_colour;
        // Only the Disabled mode changes the look, drawing the colour at 38% opacity; the state
        // argument is ignored.
        if (mode == QIcon::Disabled)
            colour.setAlphaF(0.38f);
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setPen(colour);
        // Sized to the shorter side so the glyph fits a non-square rect: a 32×24 rect gets a
        // 24-pixel font.
        painter->setFont(font(qMin(rect.width(), rect.height())));
        painter->drawText(rect, Qt::AlignCenter, glyph(m_codePoint));
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Allocated in device pixels: a 24×24 request at scale 2 gives a 48×48 pixmap, which
        // setDevicePixelRatio then reports as 24×24 logical.
        QPixmap picture(size * scale);
        picture.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is tagged and returned.
            QPainter painter(&picture);
            paint(&painter, QRect(QPoint(0, 0), picture.size()), mode, state);
        }
        picture.setDevicePixelRatio(scale);
        return picture;
    }

    QIconEngine *clone() const override { return new GlyphIconEngine(m_codePoint, m_colour); }

private:
    char16_t m_codePoint;
    QColor m_colour;
};

} // namespace

bool loadFont()
{
    if (!loadedFamily().isEmpty())
        return true;
    const int id = QFontDatabase::addApplicationFont(u":/fonts/MaterialIcons-Regular.ttf"_s);
    // A negative id means registration failed; families then stays empty, nothing is cached, and
    // the next call tries again.
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    loadedFamily() = families.constFirst();
    return true;
}

QFont font(int pixelSize)
{
    loadFont();
    QFont iconFont(loadedFamily().isEmpty() ? u"Material Icons"_s : loadedFamily());
    // qMax keeps a zero or negative request at one pixel.
    iconFont.setPixelSize(qMax(1, pixelSize));
    // Keeps Qt from drawing a code point the icon font lacks with some other font.
    iconFont.setStyleStrategy(QFont::NoFontMerging);
    return iconFont;
}

QString glyph(char16_t codePoint)
{
    return QString(QChar(codePoint));
}

QIcon icon(char16_t codePoint, const QColor &colour)
{
    return QIcon(new GlyphIconEngine(codePoint, colour));
}

} // namespace icons
