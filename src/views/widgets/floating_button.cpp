/*
 * Builds the indigo floating button from a theme style sheet and paints it from a cache of
 * pixmaps. paintEvent() masks the style option's state down to the bits that change the look and
 * uses them as the key into m_looks. On a miss it renders the push button control into a
 * transparent pixmap at the device pixel ratio, and on a hit it only copies that pixmap. The cache
 * is emptied when the ratio or text differ from what was drawn, on style, font, palette, language
 * or direction changes, and on each resize.
 */
#include "views/widgets/floating_button.h"

#include "views/base/icons.h"
#include "views/base/theme.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

using namespace Qt::StringLiterals;

FloatingButton::FloatingButton(char16_t icon, const QString &text, const QString &objectName, QWidget *page)
    : QPushButton(page)
{
    setObjectName(objectName);
    setText(text);
    setAccessibleName(text);
    setIcon(icons::icon(icon, colours::white));
    setIconSize(QSize(22, 22));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(theme::sheet(
        u"QPushButton { background: @indigo; color: white; border: none; border-radius: 16px;"
        " padding: 0px 20px 0px 16px; font-size: 14px; font-weight: 600; min-height: 52px; }"
        " QPushButton:hover { background: @indigoHovered; } QPushButton:pressed { background: @indigoPressed; }"
        " QPushButton:focus { border: 2px solid @indigo900; }"_s));
    // Gives the button its hinted size at once, so it has a size before place() is first called.
    adjustSize();
}

void FloatingButton::place()
{
    const QWidget *page = parentWidget();
    const QSize size = sizeHint();
    // For example, a 400 × 300 page with a 180 × 52 hint puts the button at (204, 232); raise()
    // keeps it above siblings created after it.
    setGeometry(page->width() - size.width() - 16, page->height() - size.height() - 16, size.width(), size.height());
    raise();
}

void FloatingButton::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    constexpr QStyle::State looks = QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken
        | QStyle::State_On | QStyle::State_HasFocus | QStyle::State_Raised;
    // Other state bits are dropped, so they neither make new entries nor miss the cache.
    const int key = int((option.state & looks).toInt());
    const qreal ratio = devicePixelRatioF();
    // m_ratio starts at 0, so the first paint always records the ratio and text the looks are
    // drawn at.
    if (ratio != m_ratio || option.text != m_text) {
        m_looks.clear();
        m_ratio = ratio;
        m_text = option.text;
    }
    auto look = m_looks.constFind(key);
    if (look == m_looks.cend()) {
        // Device pixels: a 180 × 52 button at ratio 1.5 gets a 270 × 78 picture.
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        // Given this widget, the style draws with the button's own style sheet and state.
        QStylePainter canvas(&picture, this);
        canvas.drawControl(QStyle::CE_PushButton, option);
        canvas.end();
        look = m_looks.insert(key, picture);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, *look);
}

void FloatingButton::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
        m_looks.clear();
        break;
    default:
        break;
    }
    QPushButton::changeEvent(event);
}

void FloatingButton::resizeEvent(QResizeEvent *event)
{
    // Each kept picture has the old size, so none can be reused after a resize.
    m_looks.clear();
    QPushButton::resizeEvent(event);
}
