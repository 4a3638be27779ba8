/*
 * Draws icons from a bundled icon font. The font is loaded once and its family remembered; each
 * icon is a glyph engine that paints one code point at any size and colour and keeps what it
 * renders in the pixmap cache. icon uses one colour for both states, while toggleIcon gives On and
 * Off their own colours and can draw the Off glyph as an outline. font loads the font by itself,
 * so callers need no set-up call first.
 */
#include "views/base/icons.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace icons {
namespace {

// The loaded font's family name, empty until loadFont succeeds; one instance for the whole
// program.
QString &loadedFamily()
{
    static QString family;
    return family;
}

// Paints one glyph of the icon font, crisp at every size: filled in the On colour when the icon is On, else in the
// Off colour, filled or as its outline only (the icon font has filled glyphs only: the outline is their contour).
class GlyphIconEngine final : public QIconEngine
{
public:
    GlyphIconEngine(char16_t codePoint, const QColor &onColour, const QColor &offColour, bool outlinedOff)
        : m_codePoint(codePoint), m_onColour(onColour), m_offColour(offColour), m_outlinedOff(outlinedOff)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const bool on = state == QIcon::On;
        QColor colour = on ? m_onColour : m_offColour;
        // A disabled icon keeps its colour at 38% opacity.
        if (mode == QIcon::Disabled)
            colour.setAlphaF(0.38f);
        // The glyph is sized to the shorter side so it fits a rectangle that is not square: a 24
        // by 32 rectangle gets a 24-pixel glyph.
        const QFont glyphFont = font(qMin(rect.width(), rect.height()));
        const QString text = glyph(m_codePoint);
        painter->save();
        painter->setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
        // An On icon, or one without the outline option, is drawn as filled text.
        if (on || !m_outlinedOff) {
            painter->setPen(colour);
            painter->setFont(glyphFont);
            painter->drawText(rect, Qt::AlignCenter, text);
        } else {
            // The contour is placed by hand because addText takes a baseline point, not a
            // rectangle: centred across by the glyph's advance, and down by the line height, then
            // moved by the ascent onto the baseline.
            const QFontMetricsF metrics(glyphFont);
            const qreal x = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
            const qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
            QPainterPath contour;
            contour.addText(QPointF(x, baseline), glyphFont, text);
            // The stroke grows with the icon: 1 up to 16 pixels high, 2 at 32.
            painter->strokePath(contour, QPen(colour, qMax(1.0, rect.height() / 16.0)));
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // A request without a scale renders at scale 1.
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Delegates and buttons ask for the same few glyphs at every paint: each is drawn once and then taken from the
        // cache, found by a key of a few code units (formatting it as text took longer than finding the picture).
        const std::array<quint32, 7> parts{quint32(m_codePoint),
                                           m_onColour.rgba(),
                                           m_offColour.rgba(),
                                           quint32(size.width()),
                                           quint32(size.height()),
                                           quint32(qRound(scale * 1000)),
                                           quint32(m_outlinedOff) | quint32(mode) << 1 | quint32(state) << 8};
        // Seven 32-bit parts make 28 bytes, read as 14 UTF-16 units of the key; the last part
        // packs the outline flag in bit 0, the mode from bit 1 and the state from bit 8.
        std::array<char16_t, sizeof(parts) / sizeof(char16_t)> units{};
        std::memcpy(units.data(), parts.data(), sizeof(parts));
        const QString key(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));
        QPixmap picture;
        if (QPixmapCache::find(key, &picture))
            return picture;
        // The picture is made in device pixels: 24 by 24 at scale 2 gives 48 by 48, then the pixel
        // ratio of 2 makes it lay out as 24 by 24.
        picture = QPixmap(size * scale);
        picture.fill(Qt::transparent);
        {
            // The painter is closed by the end of the block, before the pixel ratio is set and the
            // picture cached.
            QPainter painter(&picture);
            paint(&painter, QRect(QPoint(0, 0), picture.size()), mode, state);
        }
        picture.setDevicePixelRatio(scale);
        QPixmapCache::insert(key, picture);
        return picture;
    }

    QIconEngine *clone() const override
    {
        // QIcon copies its engine through clone, so each copy paints the same glyph, colours and
        // outline choice.
        return new GlyphIconEngine(m_codePoint, m_onColour, m_offColour, m_outlinedOff);
    }

private:
    char16_t m_codePoint;
    QColor m_onColour;
    QColor m_offColour;
    bool m_outlinedOff;
};

} // namespace

bool loadFont()
{
    // Once a family is known the font is not added again; a failed load leaves the family empty,
    // so the next call tries again.
    if (!loadedFamily().isEmpty())
        return true;
    const int id = QFontDatabase::addApplicationFont(u":/fonts/MaterialIcons-Regular.ttf"_s);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    loadedFamily() = families.constFirst();
    return true;
}

QFont font(int pixelSize)
{
    loadFont();
    // When loading failed, the family is asked for by name, which matches only a font of that name
    // on the system.
    QFont iconFont(loadedFamily().isEmpty() ? u"Material Icons"_s : loadedFamily());
    // A pixel size of 0 or less becomes 1.
    iconFont.setPixelSize(qMax(1, pixelSize));
    // Without font merging, a code point missing from the icon font is not drawn from another
    // font.
    iconFont.setStyleStrategy(QFont::NoFontMerging);
    return iconFont;
}

QString glyph(char16_t codePoint)
{
    return QString(QChar(codePoint));
}

QIcon icon(char16_t codePoint, const QColor &colour)
{
    return QIcon(new GlyphIconEngine(codePoint, colour, colour, false));
}

QIcon toggleIcon(char16_t codePoint, const QColor &onColour, const QColor &offColour, bool outlinedOff)
{
    return QIcon(new GlyphIconEngine(codePoint, onColour, offColour, outlinedOff));
}

QLabel *iconLabel(char16_t codePoint, const QColor &colour, int pixelSize, QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    setIcon(label, codePoint, colour, pixelSize);
    return label;
}

void setIcon(QLabel *label, char16_t codePoint, const QColor &colour, int pixelSize)
{
    // The pixmap is rendered at the label's device pixel ratio, so it stays crisp on dense
    // screens, and the label is fixed to the icon's square.
    const qreal scale = label->devicePixelRatioF();
    label->setPixmap(icon(codePoint, colour).pixmap(QSize(pixelSize, pixelSize), scale));
    label->setFixedSize(pixelSize, pixelSize);
    label->setAlignment(Qt::AlignCenter);
}

} // namespace icons
