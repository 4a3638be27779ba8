/*
 * Paints each order card straight from the OrderCard the model caches, with no child widgets: the
 * card shape and border, a header with avatar, name, reference and priority chip, an information
 * row of two or three slots, a footer of amounts, and a pale red band for a late order. rowHeight
 * and paint use the same layout constants, so the height reported by sizeHint matches the y that
 * paint steps through. sizeHint asks the model only for hasSale and overdue of a row.
 */
#include "views/commande/order_card_delegate.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/commande/order_list_model.h"
#include "views/widgets/avatar.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/linear_progress.h"
#include "views/widgets/list_row_painting.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

constexpr int marginX = 16;
constexpr int marginY = 6;
constexpr int padding = 16;
constexpr int headerHeight = 40;
constexpr int avatarRadius = 20;
constexpr int dividerGap = 12;
constexpr int infoHeight = 36;
constexpr int footerLine = 22;
constexpr int barGap = 10;
constexpr int barHeight = 6;
constexpr int bandHeight = 34;
const QColor paleRed = QColor::fromRgba(0xFFFFEBEE); // red 50

// A late card gets a red border 1.5 wide and any other a grey one 1 wide; the width also insets
// the clip of the late band.
CardStyle cardStyle(bool overdue)
{
    CardStyle style;
    style.radius = 14;
    style.shadow = CardStyle::Shadow::Light;
    style.border = overdue ? shades::red200 : shades::grey200;
    style.borderWidth = overdue ? 1.5 : 1;
    return style;
}

// With a sale, the amount line is followed by the gap and the payment bar: 22 + 10 + 6 = 38;
// without one, 22.
int footerHeight(bool hasSale)
{
    return hasSale ? footerLine + barGap + barHeight : footerLine;
}

void divider(QPainter &painter, int left, int right, int y)
{
    // The width is right − left + 1 so the line covers both end pixels, since a QRect's right() is
    // left + width − 1.
    painter.fillRect(QRect(left, y, right - left + 1, 1), shades::grey200);
}

// An icon beside a small grey caption over its value.
void infoChip(QPainter &painter, const QRect &slot, const QFont &base, char16_t icon, const QString &caption,
              const QString &value, const QColor &iconColour, const QColor &valueColour)
{
    constexpr int iconSize = 18;
    constexpr int gap = 6;
    row_painting::text(painter, QRect(slot.left(), slot.top() + (slot.height() - iconSize) / 2, iconSize, iconSize),
                       icons::glyph(icon), icons::font(iconSize), iconColour, Qt::AlignCenter);
    const int left = slot.left() + iconSize + gap;
    // The text ends 4 pixels short of the slot's right edge and its width never goes below 0.
    const int width = qMax(0, slot.right() - left - 4);
    row_painting::text(painter, QRect(left, slot.top() + 1, width, 15), caption, row_painting::font(base, 11),
                       shades::grey500);
    row_painting::text(painter, QRect(left, slot.top() + 17, width, 18), value,
                       row_painting::font(base, 13, QFont::DemiBold), valueColour);
}

} // namespace

int OrderCardDelegate::rowHeight(bool hasSale, bool overdue)
{
    // The sum of the sections paint lays out: margins 12, padding 32, header 40, two dividers with
    // their gaps 2 × 25 = 50, info 36, footer 22 or 38, band 34. A sale that is not late: 12 + 32
    // + 40 + 50 + 36 + 38 = 208; late, 242; no sale and not late, 192.
    return 2 * marginY + 2 * padding + headerHeight + 2 * (2 * dividerGap + 1) + infoHeight + footerHeight(hasSale)
        + (overdue ? bandHeight : 0);
}

int OrderCardDelegate::rowHeight(const OrderCard &card)
{
    return rowHeight(card.hasSale, card.overdue);
}

QSize OrderCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Rows of any other model get a zero size, and paint draws nothing for them.
    const auto *model = qobject_cast<const OrderListModel *>(index.model());
    if (!model)
        return QSize(0, 0);
    // Every row is measured at each layout of the list: the card is made only when painted.
    const int row = index.row();
    // The width is only a minimum: margins, padding and avatar, 32 + 32 + 40 = 104.
    return QSize(2 * marginX + 2 * padding + 2 * avatarRadius, rowHeight(model->hasSaleAt(row), model->overdueAt(row)));
}

void OrderCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const OrderListModel *>(index.model());
    if (!model)
        return;
    const OrderCard &card = model->cardAt(index.row());
    const QFont base = option.font;
    // Saved here and restored at the end, so the render hint does not carry over to other rows.
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);

    const CardStyle style = cardStyle(card.overdue);
    // The card sits inside its row with 16 pixels on each side and 6 above and below, the margins
    // rowHeight counts.
    const QRect shape = option.rect.adjusted(marginX, marginY, -marginX, -marginY);
    card::paint(*painter, shape, style);

    const int left = shape.left() + padding;
    const int right = shape.right() - padding;
    const int width = right - left + 1;
    int y = shape.top() + padding;

    // Header: avatar, name and reference, priority chip.
    AvatarStyle avatarStyle;
    avatarStyle.radius = avatarRadius;
    avatarStyle.fill = shades::withOpacity(colours::indigo, 0.12);
    avatarStyle.letter = colours::indigo;
    avatarStyle.pixelSize = 16;
    avatarStyle.weight = QFont::Bold;
    avatar::paint(*painter, QRect(left, y, 2 * avatarRadius, 2 * avatarRadius), card.letter, avatarStyle);
    // Without a priority chip the name may run to the right edge; right + 1 is one past the last
    // content pixel.
    int chipLeft = right + 1;
    if (card.priority) {
        ChipStyle chipStyle = ChipStyle::tinted(card.priority->colour, 0.12);
        chipStyle.icon = icons::flag;
        chipStyle.pixelSize = 11;
        chipStyle.radius = 8;
        chipStyle.padding = QMargins(8, 4, 8, 4);
        const QSize size = chip::sizeFor(card.priority->label, chipStyle);
        chipLeft = right + 1 - size.width();
        chip::paint(*painter, QRect(chipLeft, y + (headerHeight - size.height()) / 2, size.width(), size.height()),
                    card.priority->label, chipStyle);
    }
    const int nameLeft = left + 2 * avatarRadius + 12;
    // The name stops 8 pixels before the chip, and gets no width when the chip reaches over it.
    const int nameWidth = qMax(0, chipLeft - 8 - nameLeft);
    // With a reference, name and reference are stacked in the 40-pixel header; without one, the
    // name gets the header's whole height.
    if (card.reference) {
        row_painting::text(*painter, QRect(nameLeft, y + 1, nameWidth, 20), card.customerName,
                           row_painting::font(base, 15, QFont::Bold), shades::black87);
        row_painting::text(*painter, QRect(nameLeft, y + 22, nameWidth, 16), u"Réf : "_s + *card.reference,
                           row_painting::font(base, 12), shades::grey600);
    } else {
        row_painting::text(*painter, QRect(nameLeft, y, nameWidth, headerHeight), card.customerName,
                           row_painting::font(base, 15, QFont::Bold), shades::black87);
    }
    // y steps through the same heights rowHeight adds, so every section lands inside the row.
    y += headerHeight + dividerGap;
    divider(*painter, left, right, y);
    y += 1 + dividerGap;

    // Information row.
    const int slots = card.pieces.isEmpty() ? 2 : 3;
    const int slotWidth = width / slots;
    int slot = 0;
    const QColor deliveryColour = card.overdue ? colours::red : shades::grey600;
    infoChip(*painter, QRect(left, y, slotWidth, infoHeight), base, icons::event, u"Livraison"_s, card.delivery,
             card.overdue ? colours::red : shades::grey500, deliveryColour);
    ++slot;
    if (!card.pieces.isEmpty()) {
        infoChip(*painter, QRect(left + slot * slotWidth, y, slotWidth, infoHeight), base, icons::checkroom,
                 u"Articles"_s, card.pieces, shades::grey500, shades::grey800);
        ++slot;
    }
    // The last slot takes whatever width is left, so nothing lost to rounding in width / slots:
    // width 301 in 3 slots gives 100, 100 and 101.
    infoChip(*painter, QRect(left + slot * slotWidth, y, width - slot * slotWidth, infoHeight), base, card.paymentIcon,
             u"Paiement"_s, card.paymentLabel, card.paymentColour, card.paymentColour);
    y += infoHeight + dividerGap;
    divider(*painter, left, right, y);
    y += 1 + dividerGap;

    // Footer: the amounts.
    const QRect line(left, y, width, footerLine);
    // Without a sale, the total sits left of the grey "Pas de transaction" badge, 8 pixels away
    // from it.
    if (!card.hasSale) {
        const ChipStyle badge = ChipStyle::solid(shades::grey600, shades::grey100);
        const QSize badgeSize = chip::sizeFor(u"Pas de transaction"_s, badge);
        const QRect badgeRect(right + 1 - badgeSize.width(), y + (footerLine - badgeSize.height()) / 2,
                              badgeSize.width(), badgeSize.height());
        row_painting::text(*painter, line.adjusted(0, 0, -(badgeSize.width() + 8), 0), card.totalText,
                           row_painting::font(base, 15, QFont::Bold), colours::indigo);
        chip::paint(*painter, badgeRect, u"Pas de transaction"_s, badge);
    } else {
        const QFont remainingFont = row_painting::font(base, 13, QFont::DemiBold);
        int remainingWidth = 0;
        // Still owed: the orange remaining text, right-aligned. Settled: a green check and its
        // text, placed against the right edge.
        if (card.remaining > 0) {
            remainingWidth = QFontMetrics(remainingFont).horizontalAdvance(card.remainingText);
            row_painting::text(*painter, line, card.remainingText, remainingFont, colours::orange,
                               Qt::AlignRight | Qt::AlignVCenter);
        } else {
            remainingWidth = row_painting::iconTextWidth(icons::check, 16, card.remainingText, remainingFont, 4);
            row_painting::iconText(*painter, QRect(right + 1 - remainingWidth, y, remainingWidth, footerLine),
                                   icons::check, 16, colours::green, card.remainingText, remainingFont, colours::green,
                                   4);
        }
        const QFont paidFont = row_painting::font(base, 15, QFont::Bold);
        // The paid amount and " / total" share what the remaining text leaves, less an 8-pixel
        // gap.
        const int room = qMax(0, width - remainingWidth - 8);
        // A little slack: the advance is rounded, and a text one pixel too wide would be elided.
        const int paidWidth = qMin(room, QFontMetrics(paidFont).horizontalAdvance(card.paidText) + 2);
        row_painting::text(*painter, QRect(left, y, paidWidth, footerLine), card.paidText, paidFont, colours::green);
        // The " / total" part starts right after the paid amount and takes the rest of the room.
        row_painting::text(*painter, QRect(left + paidWidth, y, qMax(0, room - paidWidth), footerLine),
                           card.ofTotalText, row_painting::font(base, 13), shades::grey500);
        LinearProgressStyle bar;
        bar.height = barHeight;
        bar.radius = barHeight / 2.0;
        bar.track = shades::grey200;
        bar.fill = card.progressColour;
        // The bar lies below the amount line, after the 10-pixel gap.
        linear_progress::paint(*painter, QRectF(left, y + footerLine + barGap, width, barHeight), card.progress, bar);
    }
    // y now marks the top of the band of a late card.
    y += footerHeight(card.hasSale) + padding;

    // The band of a late order, across the bottom of the card.
    if (card.overdue) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // The clip is the card's rounded shape inset by the border width, so the band fills the
        // bottom corners inside the border without covering it.
        const qreal inset = style.borderWidth;
        outline.addRoundedRect(QRectF(shape).adjusted(inset, inset, -inset, -inset), style.radius - inset,
                               style.radius - inset);
        painter->setClipPath(outline);
        // The band runs from y to the card's bottom, which is bandHeight when the row has the
        // height rowHeight gives.
        const QRect band(shape.left(), y, shape.width(), shape.bottom() + 1 - y);
        painter->fillRect(band, paleRed);
        // The clip and antialiasing end here, so the label is painted without them.
        painter->restore();
        row_painting::iconText(*painter, band.adjusted(padding, 0, -padding, 0), icons::warningAmber, 16, colours::red,
                               u"Date de livraison dépassée"_s, row_painting::font(base, 12, QFont::DemiBold),
                               colours::red);
    }

    // The focus ring follows the card's shape and radius.
    if (option.state & QStyle::State_HasFocus)
        row_painting::focusRing(*painter, shape, style.radius, colours::indigo);
    painter->restore();
}
