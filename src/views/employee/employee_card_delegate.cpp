/*
 * Paints each employee card and gives its height: an avatar with an activity dot, a name line with
 * a type pill, optional role and phone lines, then two stat lines, paid, and pending with the rate
 * at their right. columnHeight and paint add the same constants in the same order, so a change to
 * one must be made in the other too, or text is clipped or the card gets a gap. Both read the card
 * from EmployeeListModel and do nothing when the index comes from another model.
 */
#include "views/employee/employee_card_delegate.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/employee/employee_list_model.h"
#include "views/widgets/chip.h"
#include "views/widgets/list_row_painting.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr int dotSize = 12;
constexpr int nameHeight = 22;
constexpr int detailGap = 3;
constexpr int detailHeight = 18;
constexpr int statGap = 6;
constexpr int statHeight = 18;

// With both role and phone: 22 + 2 × (3 + 18) + 2 × (6 + 18) = 112; with neither: 22 + 48 = 70.
int columnHeight(const EmployeeCard &card)
{
    int height = nameHeight;
    if (card.role)
        height += detailGap + detailHeight;
    if (card.phone)
        height += detailGap + detailHeight;
    return height + 2 * (statGap + statHeight);
}

} // namespace

int EmployeeCardDelegate::rowHeight(const EmployeeCard &card)
{
    return row_painting::personCardHeight(columnHeight(card));
}

QSize EmployeeCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // An index from another model gets a 0 × 0 size, so its row takes no room.
    const auto *model = qobject_cast<const EmployeeListModel *>(index.model());
    if (!model)
        return QSize(0, 0);
    return QSize(row_painting::personCardWidth(), rowHeight(model->cardAt(index.row())));
}

void EmployeeCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const EmployeeListModel *>(index.model());
    if (!model)
        return;
    const EmployeeCard &card = model->cardAt(index.row());
    // save here and restore at the end keep the pen, brush and render hints of one card from
    // leaking into the next; the early return above comes before save, so nothing is left
    // unbalanced.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    const QFont base = option.font;
    // The avatar in the type's colour, with the activity dot at its lower right.
    const row_painting::PersonColumn column
        = row_painting::personCard(*painter, option, card.letter, card.typeColour, 0.15, columnHeight(card));
    const QRect &avatarRect = column.avatar;
    // The dot's left edge sits 10 pixels inside the avatar's right edge, so the 12-pixel dot
    // overhangs the lower right corner by about 2 pixels.
    const QRectF dot(avatarRect.right() - dotSize + 2, avatarRect.bottom() - dotSize + 2, dotSize, dotSize);
    // The white 2-pixel ring sets the dot off from the avatar beneath it.
    painter->setPen(QPen(colours::white, 2));
    painter->setBrush(card.active ? colours::green : colours::grey);
    painter->drawEllipse(dot);

    const int left = column.left;
    const int right = column.right;
    const int width = column.width();
    int y = column.top;

    // The name, and the type pill at the right end of its line.
    ChipStyle pill = ChipStyle::tinted(card.typeColour);
    pill.pixelSize = 11;
    pill.weight = QFont::Bold;
    const QSize pillSize = chip::sizeFor(card.typeLabel, pill);
    // The pill takes at most half the width and a longer label is squeezed; the name gets the rest
    // less an 8-pixel gap, with qMax keeping that width from going negative.
    const int pillWidth = qMin(pillSize.width(), width / 2);
    chip::paint(*painter,
                QRect(right - pillWidth, y + (nameHeight - pillSize.height()) / 2, pillWidth, pillSize.height()),
                card.typeLabel, pill);
    row_painting::text(*painter, QRect(left, y, qMax(0, width - pillWidth - 8), nameHeight), card.name,
                       row_painting::font(base, 15, QFont::Bold), shades::black87);
    y += nameHeight;

    const QFont detailFont = row_painting::font(base, 13);
    if (card.role) {
        y += detailGap;
        row_painting::text(*painter, QRect(left, y, width, detailHeight), *card.role, detailFont, shades::grey600);
        y += detailHeight;
    }
    if (card.phone) {
        y += detailGap;
        row_painting::iconText(*painter, QRect(left, y, width, detailHeight), icons::phone, 13, shades::grey500,
                               *card.phone, detailFont, shades::grey600);
        y += detailHeight;
    }

    const QFont statFont = row_painting::font(base, 12, QFont::DemiBold);
    // The paid line comes after one statGap and the second line after another, matching 2 ×
    // (statGap + statHeight) in columnHeight.
    y += statGap;
    row_painting::dotText(*painter, QRect(left, y, width, statHeight), card.paid, statFont, colours::green);
    y += statHeight + statGap;
    int rateWidth = 0;
    if (card.rate) {
        const QFont rateFont = row_painting::font(base, 13, QFont::Bold);
        // The rate is 2 pixels wider than its text and at most half the width: a 60-pixel text on
        // a 300-pixel column takes 62 pixels.
        rateWidth = qMin(QFontMetrics(rateFont).horizontalAdvance(*card.rate) + 2, width / 2);
        row_painting::text(*painter, QRect(right - rateWidth, y, rateWidth, statHeight), *card.rate, rateFont,
                           colours::indigo, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The pending text shares the rate's line and stops 8 pixels short of it; without a rate,
    // rateWidth stays 0 and it runs to 8 pixels from the right.
    if (!card.pending.isEmpty())
        row_painting::dotText(*painter, QRect(left, y, qMax(0, width - rateWidth - 8), statHeight), card.pending,
                              statFont, colours::orange);
    painter->restore();
}
