#include "views/customer/customer_card_delegate.h"

#include "views/customer/customer_list_model.h"
#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/avatar.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/list_row_painting.h"
#include "views/widgets/shades.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Space around the card inside its row, and inside the card.
constexpr int marginX = 16;
constexpr int marginY = 5;
constexpr int padding = 14;
constexpr int avatarRadius = 24;
constexpr int avatarGap = 14;
constexpr int arrowSize = 16;
constexpr int arrowGap = 8;
// Lines of the middle column.
constexpr int nameHeight = 22;
constexpr int detailGap = 4;
constexpr int detailHeight = 18;
constexpr int statsGap = 8;
constexpr int statsHeight = 16;

CardStyle cardStyle()
{
    CardStyle style;
    style.radius = 14;
    style.border = shades::grey200;
    style.shadow = CardStyle::Shadow::Faint;
    return style;
}

ChipStyle profileTagStyle()
{
    ChipStyle style = ChipStyle::tinted(colours::teal);
    style.icon = icons::straighten;
    style.pixelSize = 11;
    return style;
}

bool hasStats(const CustomerCard &card)
{
    return !card.transactions.isEmpty() || !card.paid.isEmpty();
}

int columnHeight(const CustomerCard &card)
{
    int height = nameHeight;
    if (card.phone)
        height += detailGap + detailHeight;
    if (card.company)
        height += detailGap + detailHeight;
    if (hasStats(card))
        height += statsGap + statsHeight;
    return height;
}

} // namespace

int CustomerCardDelegate::rowHeight(const CustomerCard &card)
{
    return 2 * marginY + 2 * padding + qMax(2 * avatarRadius, columnHeight(card));
}

QSize CustomerCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const CustomerListModel *>(index.model());
    if (!model)
        return QSize(0, 0);
    // The row is as wide as the view; only the height matters here.
    return QSize(2 * marginX + 2 * padding + 2 * avatarRadius, rowHeight(model->cardAt(index.row())));
}

void CustomerCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const CustomerListModel *>(index.model());
    if (!model)
        return;
    const CustomerCard &card = model->cardAt(index.row());
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);

    const CardStyle style = cardStyle();
    const QRect shape = option.rect.adjusted(marginX, marginY, -marginX, -marginY);
    card::paint(*painter, shape, style);
    if (option.state & QStyle::State_HasFocus)
        row_painting::focusRing(*painter, shape, style.radius, colours::indigo);

    const QRect inner = shape.adjusted(padding, padding, -padding, -padding);
    const QFont base = option.font;

    // The avatar, centred on the card's height.
    AvatarStyle avatarStyle;
    avatarStyle.radius = avatarRadius;
    avatarStyle.fill = shades::withOpacity(colours::indigo, 0.12);
    avatarStyle.letter = colours::indigo;
    avatarStyle.pixelSize = 18;
    avatarStyle.weight = QFont::Bold;
    const QRect avatarRect(inner.left(), inner.center().y() - avatarRadius, 2 * avatarRadius, 2 * avatarRadius);
    avatar::paint(*painter, avatarRect, card.letter, avatarStyle);

    // The forward arrow.
    const QRect arrowRect(inner.right() - arrowSize + 1, inner.center().y() - arrowSize / 2, arrowSize, arrowSize);
    painter->setFont(icons::font(arrowSize));
    painter->setPen(shades::grey400);
    painter->drawText(arrowRect, Qt::AlignCenter, icons::glyph(icons::arrowForwardIos));

    // The middle column, centred on the card's height when the avatar is the taller.
    const int left = avatarRect.right() + 1 + avatarGap;
    const int right = arrowRect.left() - arrowGap;
    const int width = qMax(0, right - left);
    int y = inner.top() + qMax(0, (inner.height() - columnHeight(card)) / 2);

    // The name and the profile tag on one line.
    const QFont nameFont = row_painting::font(base, 15, QFont::Bold);
    int tagWidth = 0;
    const ChipStyle tagStyle = profileTagStyle();
    if (!card.profiles.isEmpty())
        tagWidth = qMin(chip::sizeFor(card.profiles, tagStyle).width(), width / 2);
    const int nameRoom = qMax(0, width - (tagWidth ? tagWidth + 8 : 0));
    const QFontMetrics nameMetrics(nameFont);
    const QString name = nameMetrics.elidedText(card.name, Qt::ElideRight, nameRoom);
    row_painting::text(*painter, QRect(left, y, nameRoom, nameHeight), name, nameFont, shades::black87);
    if (tagWidth) {
        const QSize tagSize = chip::sizeFor(card.profiles, tagStyle);
        const int tagLeft = left + nameMetrics.horizontalAdvance(name) + 8;
        chip::paint(*painter, QRect(tagLeft, y + (nameHeight - tagSize.height()) / 2, tagWidth, tagSize.height()),
                    card.profiles, tagStyle);
    }
    y += nameHeight;

    const QFont detailFont = row_painting::font(base, 13);
    if (card.phone) {
        y += detailGap;
        row_painting::iconText(*painter, QRect(left, y, width, detailHeight), icons::phone, 14, shades::grey500,
                               *card.phone, detailFont, shades::grey600);
        y += detailHeight;
    }
    if (card.company) {
        y += detailGap;
        row_painting::iconText(*painter, QRect(left, y, width, detailHeight), icons::business, 14, shades::grey500,
                               *card.company, detailFont, shades::grey600);
        y += detailHeight;
    }

    if (hasStats(card)) {
        y += statsGap;
        const QFont statFont = row_painting::font(base, 12, QFont::DemiBold);
        int x = left;
        if (!card.transactions.isEmpty())
            x += row_painting::dotText(*painter, QRect(x, y, right - x, statsHeight), card.transactions, statFont,
                                       colours::indigo)
                + 12;
        if (!card.paid.isEmpty())
            row_painting::dotText(*painter, QRect(x, y, qMax(0, right - x), statsHeight), card.paid, statFont,
                                  colours::green);
    }
    painter->restore();
}
