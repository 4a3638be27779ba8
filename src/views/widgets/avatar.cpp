/*
 * Draws letter avatars. letterOf picks the upper-cased first character of a text, and paint draws
 * a filled circle with that letter, caching each distinct look as a pixmap. AvatarFace holds the
 * style and the current letter for one widget and repaints it when the letter changes. Avatar and
 * AvatarButton both paint through it; the button adds a dark overlay while it is pressed or has
 * the focus.
 */
#include "views/widgets/avatar.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

using namespace Qt::StringLiterals;

namespace avatar {

QString letterOf(const QString &text)
{
    if (text.isEmpty())
        return u"?"_s;
    // A whole character: a letter outside the basic plane is two code units.
    const qsizetype length = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.left(length).toUpper();
}

QString letterOf(const OptionalText &name)
{
    // An absent name gives "?"; a present but empty one also gives "?", through the other
    // overload.
    return name ? letterOf(*name) : u"?"_s;
}

namespace {

void paintCircle(QPainter &painter, const QRectF &circle, const QString &letter, const AvatarStyle &style)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.fill);
    painter.drawEllipse(circle);
    QFont font = QApplication::font();
    font.setPixelSize(style.pixelSize);
    font.setWeight(QFont::Weight(style.weight));
    painter.setFont(font);
    painter.setPen(style.letter);
    painter.drawText(circle, Qt::AlignCenter, letter);
}

} // namespace

void paint(QPainter &painter, const QRect &rect, const QString &letter, const AvatarStyle &style)
{
    // Example: for rect 0,0,38,38 and radius 19, the centre is (18,18), corner is (-1,-1), and the
    // circle spans 38 pixels starting at (-0.5,-0.5), which puts its edge on pixel centres.
    const QPointF corner = QPointF(rect.center()) - QPointF(style.radius, style.radius);
    const QRectF circle(corner + QPointF(0.5, 0.5), QSizeF(2.0 * style.radius, 2.0 * style.radius));
    // A list paints the same few avatars over and over: each look is drawn once, then copied.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // Rotated or scaled painters, and radii of zero, below zero or over 64, are drawn directly. A
    // cached pixmap is exact only under plain translation, and the range keeps cached pixmaps at
    // most 129 pixels a side before the ratio.
    if (painter.transform().type() > QTransform::TxTranslate || style.radius <= 0 || style.radius > 64) {
        painter.save();
        paintCircle(painter, circle, letter, style);
        painter.restore();
        return;
    }
    // The key holds the letter, every style field and the device pixel ratio, so two avatars share
    // a pixmap only when all of these match.
    const QString key = u"avatar:%1:%2:%3:%4:%5:%6:%7"_s.arg(letter)
                            .arg(style.radius)
                            .arg(style.fill.rgba())
                            .arg(style.letter.rgba())
                            .arg(style.pixelSize)
                            .arg(style.weight)
                            .arg(ratio);
    QPixmap drawn;
    if (!QPixmapCache::find(key, &drawn)) {
        // One pixel wider than the diameter, to fit the 0.5 offset. It is scaled by the ratio so
        // high-density screens stay sharp.
        const int side = 2 * style.radius + 1;
        drawn = QPixmap(QSize(side, side) * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter onPixmap(&drawn);
        paintCircle(onPixmap, QRectF(0.5, 0.5, 2.0 * style.radius, 2.0 * style.radius), letter, style);
        // The painter is ended before the pixmap is cached and drawn.
        onPixmap.end();
        QPixmapCache::insert(key, drawn);
    }
    painter.drawPixmap(corner, drawn);
}

} // namespace avatar

AvatarFace::AvatarFace(QWidget *avatar, const AvatarStyle &style) : m_avatar(avatar), m_style(style)
{
    m_avatar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool AvatarFace::showLetter(const QString &letter)
{
    // Returns false for an unchanged letter, so callers skip the repaint and the accessible-name
    // update.
    if (letter == m_letter)
        return false;
    m_letter = letter;
    m_avatar->update();
    return true;
}

void AvatarFace::paintFace(QPainter &painter) const
{
    avatar::paint(painter, m_avatar->rect(), m_letter, m_style);
}

Avatar::Avatar(const AvatarStyle &style, QWidget *parent) : QWidget(parent), AvatarFace(this, style)
{
    // Starts as "?", the face's initial letter.
    setAccessibleName(letter());
}

void Avatar::setLetter(const QString &letter)
{
    // The accessible name follows only a letter that actually changed.
    if (showLetter(letter))
        setAccessibleName(letter);
}

void Avatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFace(painter);
}

AvatarButton::AvatarButton(const AvatarStyle &style, QWidget *parent) : QAbstractButton(parent), AvatarFace(this, style)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void AvatarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFace(painter);
    // Pressed darkens the circle with alpha 30; focus alone uses 18.
    if (isDown() || hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, isDown() ? 30 : 18));
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
