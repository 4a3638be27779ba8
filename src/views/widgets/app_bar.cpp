/*
 * Builds a page's top bar as a horizontal row: an optional BackButton at the left, a vertical
 * column with the title and an optional subtitle, then any action widgets. The bar paints its own
 * flat background, and setColours keeps the title's text colour and the back arrow's icon in step
 * with the stored foreground. The back button pops whatever Navigator it finds for itself.
 */
#include "views/widgets/app_bar.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BackButton::BackButton(const QColor &colour, QWidget *parent) : QToolButton(parent)
{
    setObjectName(u"backToolButton"_s);
    theme::setRole(this, theme::Role::Icon);
    setIcon(icons::icon(icons::arrowBack, colour));
    setIconSize(QSize(24, 24));
    setToolTip(u"Retour"_s);
    setAccessibleName(u"Retour"_s);
    setCursor(Qt::PointingHandCursor);
    // The navigator is looked up at click time, from wherever the button sits then; with none
    // found, the click does nothing.
    connect(this, &QToolButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
}

AppBar::AppBar(const QString &title, QWidget *parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_titles(new QVBoxLayout()), m_title(new QLabel(title, this)),
      m_background(colours::white), m_foreground(colours::onSurface)
{
    setObjectName(u"appBar"_s);
    setFixedHeight(56);
    m_layout->setContentsMargins(4, 0, 8, 0);
    m_layout->setSpacing(4);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(22);
    m_title->setFont(titleFont);
    m_title->setContentsMargins(12, 0, 0, 0);
    m_title->setObjectName(u"appBarTitleLabel"_s);
    // Without a title the label stays hidden: a bar without text never needs the fonts (the splash screen's first
    // frame comes before they are loaded). The stretch keeps the actions at the right either way.
    m_title->setVisible(!title.isEmpty());
    m_titles->setContentsMargins(0, 0, 0, 0);
    m_titles->setSpacing(0);
    m_titles->addStretch(1);
    m_titles->addWidget(m_title);
    m_titles->addStretch(1);
    // The title column takes stretch 1 and a further stretch follows it, so widgets appended later
    // by addActionWidget end up at the right end.
    m_layout->addLayout(m_titles, 1);
    m_layout->addStretch();
    // Applies the starting white and onSurface pair, so the title's palette is set before the
    // first paint.
    setColours(m_background, m_foreground);
}

void AppBar::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

QLabel *AppBar::setSubtitle(const QString &subtitle)
{
    if (!m_subtitle) {
        m_subtitle = new QLabel(this);
        m_subtitle->setObjectName(u"appBarSubtitleLabel"_s);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setContentsMargins(m_title->contentsMargins());
        QFont small = m_subtitle->font();
        small.setPixelSize(12);
        m_subtitle->setFont(small);
        QPalette palette = m_subtitle->palette();
        palette.setColor(QPalette::WindowText, shades::coolGrey);
        m_subtitle->setPalette(palette);
        // Inserted right under the title. Its margins are copied from the title, so both lines
        // align, including the left margin of 4 when the back arrow came first.
        m_titles->insertWidget(m_titles->indexOf(m_title) + 1, m_subtitle);
    }
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    return m_subtitle;
}

QString AppBar::title() const
{
    return m_title->text();
}

void AppBar::setColours(const QColor &background, const QColor &foreground)
{
    m_background = background;
    m_foreground = foreground;
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, foreground);
    m_title->setPalette(palette);
    if (m_back)
        m_back->setIcon(icons::icon(icons::arrowBack, foreground));
    update();
}

BackButton *AppBar::addBackButton()
{
    if (!m_back) {
        m_back = new BackButton(m_foreground, this);
        m_layout->insertWidget(0, m_back);
        // With the arrow at the left, the title's left margin drops from 12 to 4, and the
        // subtitle's with it.
        m_title->setContentsMargins(4, 0, 0, 0);
        if (m_subtitle)
            m_subtitle->setContentsMargins(4, 0, 0, 0);
    }
    return m_back;
}

void AppBar::addActionWidget(QWidget *widget)
{
    m_layout->addWidget(widget);
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour comes only from m_background, which is why setColours calls update().
    painter.fillRect(rect(), m_background);
}
