/*
 * A scrollable row of single-choice chips used as a status filter. StatusFilterBar makes one
 * ChoiceChipButton per label, all in an exclusive QButtonGroup, checks the first one, and emits
 * selectedChanged with a chip's text whenever a chip becomes checked. Each chip draws itself from
 * chipStyle, adding a check mark when checked and a ring when KeyboardFocusMark marks it. The bar
 * fixes its height to the chips' height, adding room for the horizontal scroll bar only when the
 * chips do not fit across.
 */
#include "views/commande/status_filter_bar.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/chip.h"
#include "views/widgets/keyboard_focus.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

constexpr int checkSize = 16;
constexpr int checkGap = 4;

ChipStyle chipStyle(bool checked)
{
    // A checked chip is white text on indigo; an unchecked one is dark text on light grey.
    ChipStyle style = checked ? ChipStyle::solid(colours::white, colours::indigo)
                              : ChipStyle::solid(shades::black87, shades::grey200);
    style.radius = 8;
    style.padding = QMargins(10, 7, 10, 7);
    style.pixelSize = 13;
    style.weight = checked ? QFont::DemiBold : QFont::Normal;
    if (checked)
        style.padding.setLeft(style.padding.left() + checkSize + checkGap);
    return style;
}

} // namespace

ChoiceChipButton::ChoiceChipButton(const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_checkColour(colours::amber)
{
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The check mark makes a checked chip wider.
    connect(this, &QAbstractButton::toggled, this, [this] { updateGeometry(); });
}

void ChoiceChipButton::setCheckColour(const QColor &colour)
{
    m_checkColour = colour;
    update();
}

QSize ChoiceChipButton::sizeHint() const
{
    // The size depends on whether the chip is checked, because the checked style has a wider left
    // padding.
    return chip::sizeFor(text(), chipStyle(isChecked()));
}

void ChoiceChipButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ChipStyle style = chipStyle(isChecked());
    chip::paint(painter, rect(), text(), style);
    if (isChecked()) {
        painter.setFont(icons::font(checkSize));
        painter.setPen(m_checkColour);
        // The mark sits at x 10, the unchanged padding, and is centred vertically: in a chip 34
        // high, its top is at (34 - 16) / 2 = 9.
        painter.drawText(QRect(10, (height() - checkSize) / 2, checkSize, checkSize), Qt::AlignCenter,
                         icons::glyph(icons::check));
    }
    if (KeyboardFocusMark::isMarked(this)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(isChecked() ? shades::indigo900 : colours::indigo, 2));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is inset by one pixel so that the two-pixel pen stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), style.radius, style.radius);
    }
}

void StatusFilterBar::setCheckColour(const QColor &colour)
{
    for (ChoiceChipButton *chip : std::as_const(m_chips))
        chip->setCheckColour(colour);
}

StatusFilterBar::StatusFilterBar(const QStringList &labels, const QStringList &objectNames, QWidget *parent)
    : QScrollArea(parent), m_group(new QButtonGroup(this))
{
    setObjectName(u"statusFilterScrollArea"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, colours::white);
    setPalette(white);

    auto *row = new QWidget(this);
    row->setObjectName(u"statusFilterRow"_s);
    row->setAutoFillBackground(true);
    row->setPalette(white);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(6);
    m_group->setExclusive(true);
    // The ring shows where the keyboard is, not where the mouse pressed: the chosen chip shows by its colour.
    auto *focusMark = new KeyboardFocusMark(this);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto *chipButton = new ChoiceChipButton(labels.at(i), row);
        // If there are fewer object names than labels, value() gives an empty name to the
        // remaining chips.
        chipButton->setObjectName(objectNames.value(i));
        focusMark->watch(chipButton);
        m_group->addButton(chipButton);
        m_chips.append(chipButton);
        layout->addWidget(chipButton);
    }
    layout->addStretch(1);
    setWidget(row);
    if (!m_chips.isEmpty())
        m_chips.constFirst()->setChecked(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fitHeight();

    connect(m_group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *button, bool checked) {
        // An exclusive group also reports the chip being unchecked; only the newly checked chip is
        // reported.
        if (checked)
            Q_EMIT selectedChanged(button->text());
    });
}

void StatusFilterBar::setSelected(const QString &label)
{
    for (ChoiceChipButton *chipButton : std::as_const(m_chips)) {
        // A label that matches no chip leaves the choice as it was; when one matches, the group
        // unchecks the others.
        if (chipButton->text() == label)
            chipButton->setChecked(true);
    }
}

QString StatusFilterBar::selected() const
{
    const QAbstractButton *checked = m_group->checkedButton();
    return checked ? checked->text() : QString();
}

void StatusFilterBar::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitHeight();
}

// As high as the chips, plus the scroll bar when they do not fit across.
void StatusFilterBar::fitHeight()
{
    if (!widget())
        return;
    const QSize content = widget()->sizeHint();
    // Before its first placement the bar has the toolkit's default width, not its own: it is not known to scroll.
    const bool scrolls = testAttribute(Qt::WA_Resized) && content.width() > width();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // For example, content 44 high and a scroll bar 12 high give 56 when the chips scroll, and 44
    // when they fit.
    const int wanted = content.height() + (scrolls ? bar : 0);
    // The height is set only when it changes, so repeated resize events do not keep setting the
    // same height.
    if (height() != wanted)
        setFixedHeight(wanted);
}
