#include "views/widgets/avatar.h"

#include <QApplication>
#include <QPainter>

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

QString letterOf(const std::optional<QString> &name)
{
    return name ? letterOf(*name) : u"?"_s;
}

void paint(QPainter &painter, const QRect &rect, const QString &letter, const AvatarStyle &style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.fill);
    const QRectF circle(QPointF(rect.center()) - QPointF(style.radius, style.radius) + QPointF(0.5, 0.5),
                        QSizeF(2.0 * style.radius, 2.0 * style.radius));
    painter.drawEllipse(circle);
    QFont font = QApplication::font();
    font.setPixelSize(style.pixelSize);
    font.setWeight(QFont::Weight(style.weight));
    painter.setFont(font);
    painter.setPen(style.letter);
    painter.drawText(circle, Qt::AlignCenter, letter);
    painter.restore();
}

} // namespace avatar

AvatarFace::AvatarFace(QWidget *avatar, const AvatarStyle &style) : m_avatar(avatar), m_style(style)
{
    m_avatar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool AvatarFace::showLetter(const QString &letter)
{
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
    setAccessibleName(letter());
}

void Avatar::setLetter(const QString &letter)
{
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
    if (isDown() || hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, isDown() ? 30 : 18));
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
