/*
 * Shows one of `count` pages at a time, each built by the factory only the first time it becomes
 * current. Everything that turns a page (arrow buttons, keys, drags) ends in setCurrentIndex,
 * which hides the old page, shows the new one, updates the counter text and starts the dots'
 * animation. layoutOverlays runs after each such change and on resize: it stretches every built
 * page over the whole widget and raises the counter pill, dots and arrows above them. Drags are
 * measured from presses and releases on the carousel itself and on the built pages and their
 * children, through the event filter.
 */
#include "views/widgets/page_carousel.h"

#include "views/base/icons.h"
#include "views/base/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// Widths in pixels of the current page's dot and of the other dots.
constexpr qreal wideDot = 20;
constexpr qreal narrowDot = 6;
// A release must land at least this many pixels to the side of the press to turn the page.
constexpr int dragThreshold = 40;

// A 32-pixel round, translucent dark button with a white icon; `tip` is both its tooltip and its
// accessible name, and a white ring shows when it has the focus.
QToolButton *arrowButton(char16_t icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(icons::icon(icon, colours::white));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(32, 32);
    button->setStyleSheet(u"QToolButton { background: rgba(0,0,0,0.38); border: none; border-radius: 16px; }"
                          " QToolButton:focus { border: 2px solid white; }"_s);
    return button;
}

} // namespace

// One dot per page; the current one grows wide and white, the others shrink, over 200 ms.
class PageCarousel::Dots final : public QWidget
{
public:
    Dots(int count, QWidget *parent)
        : QWidget(parent), m_widths(count, narrowDot), m_animation(new QVariantAnimation(this))
    {
        // Presses and drags over the dots go through to the pages and the carousel beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (count > 0)
            m_widths[0] = wideDot;
        m_animation->setDuration(200);
        // Each step moves every dot from its width at the start of the step toward its goal, so a
        // selection made mid-animation continues from where the dots are rather than jumping.
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            const qreal t = value.toReal();
            for (int i = 0; i < m_widths.size(); ++i) {
                const qreal goal = i == m_target ? wideDot : narrowDot;
                m_widths[i] = m_from[i] + (goal - m_from[i]) * t;
            }
            update();
        });
        setFixedHeight(6);
    }

    void select(int index)
    {
        // Starting from the current widths, which may be partway through an earlier animation, is
        // what makes a restart smooth.
        m_from = m_widths;
        m_target = index;
        m_animation->stop();
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->start();
    }

    QList<qreal> widths() const { return m_widths; }

    // For 3 pages: 20 + 2 × (6 + 6) = 44 pixels, one wide dot plus two narrow dots, each with a
    // 6-pixel gap.
    QSize sizeHint() const override { return QSize(int(wideDot + (m_widths.size() - 1) * (narrowDot + 6)), 6); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Centres the row on its current total width: for 3 dots at rest, 20 + 6 + 6 + 2 × 6 = 44,
        // so in a 200-pixel-wide strip the first dot starts at x = 78.
        qreal total = 0;
        for (qreal w : m_widths)
            total += w;
        total += 6 * (m_widths.size() - 1);
        qreal x = (width() - total) / 2;
        for (int i = 0; i < m_widths.size(); ++i) {
            QColor colour = colours::white;
            // The colour switches to the new target at once, while only the widths animate.
            if (i != m_target)
                colour.setAlphaF(0.5);
            painter.setBrush(colour);
            painter.drawRoundedRect(QRectF(x, 0, m_widths[i], 6), 3, 3);
            x += m_widths[i] + 6;
        }
    }

private:
    QList<qreal> m_widths;
    QList<qreal> m_from;
    int m_target = 0;
    QVariantAnimation *m_animation;
};

PageCarousel::PageCarousel(int count, PageFactory factory, QWidget *parent)
    : QWidget(parent), m_factory(std::move(factory)), m_pages(std::max(0, count)), m_counterPill(new QWidget(this)),
      m_counter(new QLabel(m_counterPill)), m_dots(new Dots(std::max(0, count), this)),
      m_previous(arrowButton(icons::chevronLeft, u"Image précédente"_s, this)),
      m_next(arrowButton(icons::chevronRight, u"Image suivante"_s, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"Images"_s);
    m_counterPill->setObjectName(u"carouselCounterPill"_s);
    m_counterPill->setAttribute(Qt::WA_StyledBackground);
    m_counterPill->setStyleSheet(u"#carouselCounterPill { background: rgba(0,0,0,0.54); border-radius: 12px; }"_s);
    auto *pillRow = new QHBoxLayout(m_counterPill);
    pillRow->setContentsMargins(8, 4, 10, 4);
    pillRow->setSpacing(4);
    pillRow->addWidget(icons::iconLabel(icons::photoLibrary, colours::white, 14, m_counterPill));
    m_counter->setObjectName(u"carouselCounterLabel"_s);
    QPalette palette = m_counter->palette();
    palette.setColor(QPalette::WindowText, colours::white);
    m_counter->setPalette(palette);
    pillRow->addWidget(m_counter);

    m_dots->setObjectName(u"carouselDots"_s);
    // With fewer than two pages there is nothing to turn to, so the dots and arrows stay hidden.
    m_dots->setVisible(count >= 2);
    m_previous->setObjectName(u"previousPictureToolButton"_s);
    m_next->setObjectName(u"nextPictureToolButton"_s);
    connect(m_previous, &QToolButton::clicked, this, &PageCarousel::previous);
    connect(m_next, &QToolButton::clicked, this, &PageCarousel::next);
    m_previous->setVisible(count >= 2);
    m_next->setVisible(count >= 2);

    if (count > 0) {
        ensurePage(0);
        m_counter->setText(u"1 / %1"_s.arg(count));
    }
    layoutOverlays();
}

QWidget *PageCarousel::pageAt(int index) const
{
    // Gives nullptr for an index out of range, for a page not yet built, and for a built page that
    // has since been deleted.
    return index >= 0 && index < m_pages.size() ? m_pages[index].data() : nullptr;
}

QList<qreal> PageCarousel::dotWidths() const
{
    return m_dots->widths();
}

// The caller must pass an index within range.
void PageCarousel::ensurePage(int index)
{
    if (m_pages[index])
        return;
    QWidget *page = m_factory(index, this);
    // Reparents the page to the carousel even if the factory built it under another parent.
    page->setParent(this);
    page->setGeometry(rect());
    // The filter watches the page and the children it has at this point, so presses and releases
    // on them also reach handleDrag.
    page->installEventFilter(this);
    for (QWidget *child : page->findChildren<QWidget *>())
        child->installEventFilter(this);
    m_pages[index] = page;
    // Keeps the new page under the overlays, and hidden unless it is the current page.
    layoutOverlays();
}

void PageCarousel::setCurrentIndex(int index)
{
    // An out-of-range or unchanged index does nothing and emits no signal, so next() on the last
    // page and previous() on the first are ignored.
    if (index < 0 || index >= m_pages.size() || index == m_current)
        return;
    if (QWidget *old = m_pages[m_current])
        old->hide();
    m_current = index;
    ensurePage(index);
    m_pages[index]->show();
    // Counts from 1, e.g. "3 / 5" for index 2.
    m_counter->setText(u"%1 / %2"_s.arg(index + 1).arg(m_pages.size()));
    m_dots->select(index);
    layoutOverlays();
    Q_EMIT currentChanged(index);
}

void PageCarousel::layoutOverlays()
{
    for (int i = 0; i < m_pages.size(); ++i) {
        if (QWidget *page = m_pages[i]) {
            page->setGeometry(rect());
            // Only the current page stays visible; the pages are raised before the overlays, so
            // the overlays stay on top.
            page->setVisible(i == m_current);
        }
    }
    m_counterPill->adjustSize();
    m_counterPill->move(12, 12);
    m_counterPill->raise();
    // Puts the 6-pixel dot strip 12 pixels above the bottom edge.
    m_dots->setGeometry(0, height() - 18, width(), 6);
    m_dots->raise();
    // Centres the arrows vertically: in a 300-pixel-high carousel, a 32-pixel button goes at y =
    // 134.
    const int middle = (height() - m_previous->height()) / 2;
    m_previous->move(8, middle);
    m_next->move(width() - m_next->width() - 8, middle);
    m_previous->raise();
    m_next->raise();
}

void PageCarousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutOverlays();
}

void PageCarousel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left) {
        previous();
        return;
    }
    if (event->key() == Qt::Key_Right) {
        next();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PageCarousel::mousePressEvent(QMouseEvent *event)
{
    handleDrag(event);
}

void PageCarousel::mouseReleaseEvent(QMouseEvent *event)
{
    handleDrag(event);
}

bool PageCarousel::eventFilter(QObject *watched, QEvent *event)
{
    // Presses on buttons inside a page are not tracked as drag starts.
    if (qobject_cast<QAbstractButton *>(watched))
        return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        handleDrag(event);
    // The event is never consumed, so the watched widget still gets it.
    return false;
}

bool PageCarousel::handleDrag(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Using the global position mapped into the carousel makes events from pages and their
    // children comparable with those on the carousel itself.
    const int x = int(mapFromGlobal(mouse->globalPosition()).x());
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressX = x;
        return true;
    }
    // A release without a tracked press is ignored.
    if (m_pressX < 0)
        return false;
    const int moved = x - m_pressX;
    // Clearing the press means that a release seen twice, first by the filter and then again when
    // a page leaves it unhandled and it reaches the carousel, turns the page only once.
    m_pressX = -1;
    // Dragging left turns forward: a press at x = 300 released at 250 moves −50, which calls
    // next().
    if (moved <= -dragThreshold)
        next();
    else if (moved >= dragThreshold)
        previous();
    return true;
}
