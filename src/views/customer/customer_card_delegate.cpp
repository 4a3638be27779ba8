/*
 * Sizes and paints the cards of the customer list. sizeHint takes row heights from the customer
 * record through rowHeight(const Customer&), which it hands to the model's rowHeight as measured.
 * paint builds a CustomerCard with cardAt and draws it. Both paths go through columnHeight, so the
 * measured row and the painted column agree only while the y steps in paintCard add the same
 * constants, for the same rows, in the same order.
 */
#include "views/customer/customer_card_delegate.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/customer/customer_list_model.h"
#include "views/widgets/chip.h"
#include "views/widgets/list_row_painting.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Lines of the middle column.
constexpr int nameHeight = 22;
// Each gap comes before its row, so a card with only a name is nameHeight tall.
constexpr int detailGap = 4;
constexpr int detailHeight = 18;
constexpr int statsGap = 8;
constexpr int statsHeight = 16;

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

// The middle column's height, with its phone row, company row and statistics row where the card has them.
int columnHeight(bool phone, bool company, bool stats)
{
    // Example: a phone, no company and statistics give 22 + (4 + 18) + (8 + 16) = 68.
    int height = nameHeight;
    if (phone)
        height += detailGap + detailHeight;
    if (company)
        height += detailGap + detailHeight;
    if (stats)
        height += statsGap + statsHeight;
    return height;
}

int columnHeight(const CustomerCard &card)
{
    return columnHeight(card.phone.has_value(), card.company.has_value(), hasStats(card));
}

} // namespace

int CustomerCardDelegate::rowHeight(const CustomerCard &card)
{
    return row_painting::personCardHeight(columnHeight(card));
}

int CustomerCardDelegate::rowHeight(const Customer &customer)
{
    // The card shows its statistics for a transaction or a paid amount, and only transactions hold amounts.
    const bool stats = CustomerListModel::orderCount(customer) > 0 || CustomerListModel::totalPaid(customer) > 0;
    // This has to match columnHeight(card) for the card this customer yields, since sizeHint uses
    // this value while paint uses the card's.
    return row_painting::personCardHeight(
        columnHeight(customer.phone.has_value(), customer.company.has_value(), stats));
}

namespace {

// Measured once per customer from the record, for as long as the list holds the same customers; the card is made
// only when painted.
constexpr CustomerListModel::Measure measured = &CustomerCardDelegate::rowHeight;

void paintCard(QPainter &painter, const QStyleOptionViewItem &option, const CustomerCard &card)
{
    painter.save();
    // Within its row: the shadow spilling over the next row would show there or not, by which rows were painted since.
    painter.setClipRect(option.rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QFont base = option.font;
    const row_painting::PersonColumn column
        = row_painting::personCard(painter, option, card.letter, colours::indigo, 0.12, columnHeight(card));
    const int left = column.left;
    const int right = column.right;
    const int width = column.width();
    int y = column.top;

    // The name and the profile tag on one line.
    const QFont nameFont = row_painting::font(base, 15, QFont::Bold);
    int tagWidth = 0;
    const ChipStyle tagStyle = profileTagStyle();
    // The tag takes its natural width, capped at half the column. The name gets what is left minus
    // an 8 px gap, or the whole width when there are no profiles.
    if (!card.profiles.isEmpty())
        tagWidth = qMin(chip::sizeFor(card.profiles, tagStyle).width(), width / 2);
    const int nameRoom = qMax(0, width - (tagWidth ? tagWidth + 8 : 0));
    const QFontMetrics nameMetrics(nameFont);
    const QString name = nameMetrics.elidedText(card.name, Qt::ElideRight, nameRoom);
    row_painting::text(painter, QRect(left, y, nameRoom, nameHeight), name, nameFont, shades::black87);
    if (tagWidth) {
        const QSize tagSize = chip::sizeFor(card.profiles, tagStyle);
        // The tag follows the elided name's actual advance rather than nameRoom, so it sits 8 px
        // after the name's last character.
        const int tagLeft = left + nameMetrics.horizontalAdvance(name) + 8;
        // Drawn at tagWidth, which can be narrower than the chip's natural size, and centred
        // vertically within the name line.
        chip::paint(painter, QRect(tagLeft, y + (nameHeight - tagSize.height()) / 2, tagWidth, tagSize.height()),
                    card.profiles, tagStyle);
    }
    y += nameHeight;

    const QFont detailFont = row_painting::font(base, 13);
    if (card.phone) {
        y += detailGap;
        row_painting::iconText(painter, QRect(left, y, width, detailHeight), icons::phone, 14, shades::grey500,
                               *card.phone, detailFont, shades::grey600);
        y += detailHeight;
    }
    if (card.company) {
        y += detailGap;
        row_painting::iconText(painter, QRect(left, y, width, detailHeight), icons::business, 14, shades::grey500,
                               *card.company, detailFont, shades::grey600);
        y += detailHeight;
    }

    if (hasStats(card)) {
        y += statsGap;
        const QFont statFont = row_painting::font(base, 12, QFont::DemiBold);
        int x = left;
        // dotText's returned width plus 12 px places the paid amount after the transactions.
        if (!card.transactions.isEmpty())
            x += row_painting::dotText(painter, QRect(x, y, right - x, statsHeight), card.transactions, statFont,
                                       colours::indigo)
                + 12;
        if (!card.paid.isEmpty())
            row_painting::dotText(painter, QRect(x, y, qMax(0, right - x), statsHeight), card.paid, statFont,
                                  colours::green);
    }
    painter.restore();
}

} // namespace

QSize CustomerCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *customers = qobject_cast<const CustomerListModel *>(index.model());
    // A model that is not a CustomerListModel gets a zero size, and paint likewise draws nothing
    // for it.
    if (!customers)
        return QSize(0, 0);
    return QSize(row_painting::personCardWidth(), customers->rowHeight(index.row(), measured));
}

void CustomerCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *customers = qobject_cast<const CustomerListModel *>(index.model());
    if (!customers)
        return;
    paintCard(*painter, option, customers->cardAt(index.row()));
}
