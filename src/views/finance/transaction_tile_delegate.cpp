/*
 * Paints each tile of a TransactionListModel as a card and sizes its row. sizeHint takes the
 * height from the model's TileShape, and paint gets the row's TransactionTile and places
 * everything with layout(). layout() walks down the card: a header with badge, title, date, status
 * and amounts, then an optional instalments box, then one line per warning. The constants below
 * are shared by rowHeight and layout, so a spacing changed in one must match the other for the
 * painted content to fit its row. A different model gives a zero size hint and paints nothing.
 */
#include "views/finance/transaction_tile_delegate.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/finance/transaction_list_model.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/list_row_painting.h"

#include <QPainter>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int marginX = 16;
constexpr int marginY = 5;
constexpr int padding = 14;
constexpr int badgeSide = 40;
constexpr int headerHeight = 44;
constexpr int boxGap = 10;
constexpr int boxPadding = 8;
constexpr int boxHeading = 18;
constexpr int boxLine = 22;
constexpr int warningGap = 6;
constexpr int warningHeight = 22;

int boxHeight(const std::optional<int> &instalmentLines)
{
    // The box height includes the gap above it, or is 0 with no box. For example, 3 lines give 10
    // + 16 + 18 + 66 = 110.
    return instalmentLines ? boxGap + 2 * boxPadding + boxHeading + *instalmentLines * boxLine : 0;
}

ChipStyle statusStyle(const QColor &colour)
{
    return ChipStyle::tinted(colour, 0.10);
}

ChipStyle methodStyle()
{
    return ChipStyle::solid(shades::grey700, shades::grey200);
}

ChipStyle warningStyle(const QColor &colour)
{
    // Warning chips are smaller than status chips: 11-pixel text, a warning icon and tighter
    // padding.
    ChipStyle style = ChipStyle::tinted(colour, 0.10);
    style.pixelSize = 11;
    style.icon = icons::warningAmber;
    style.padding = QMargins(8, 3, 8, 3);
    return style;
}

// The widths of a text and of the chip after it, `gap` apart, in `room`: their own when both fit, else the narrower
// keeps its own up to half the room and the other is elided to the rest. A chip too wide is elided, never dropped.
std::pair<int, int> shareLine(int room, int text, int gap, int chip)
{
    const int space = qMax(0, room - gap);
    if (text + chip <= space)
        return {text, chip};
    // For example, with room 200, gap 8, text 60 and chip 160, the space is 192. The pair
    // overflows (220), so the chip gets min(160, max(96, 132)) = 132 and the text keeps all 60 of
    // its width.
    const int chipWidth = qMin(chip, qMax(space / 2, space - text));
    return {qMin(text, space - chipWidth), chipWidth};
}

QFont titleFont(const QFont &base)
{
    return row_painting::font(base, 14, QFont::Bold);
}
QFont amountFont(const QFont &base)
{
    return row_painting::font(base, 15, QFont::Bold);
}
QFont detailFont(const QFont &base)
{
    return row_painting::font(base, 11);
}
QFont dateFont(const QFont &base)
{
    return row_painting::font(base, 12);
}
QFont headingFont(const QFont &base)
{
    return row_painting::font(base, 12, QFont::DemiBold);
}
QFont lineFont(const QFont &base)
{
    return row_painting::font(base, 12);
}
QFont lineAmountFont(const QFont &base)
{
    return row_painting::font(base, 12, QFont::DemiBold);
}

} // namespace

int TransactionTileDelegate::rowHeight(const TileShape &shape)
{
    // Must add up the same parts layout() uses: card margins and padding, the header, the box with
    // its gap, and a gap plus a line per warning. For example, no box and one warning gives 10 +
    // 28 + 44 + 28 = 110.
    return 2 * marginY + 2 * padding + headerHeight + boxHeight(shape.instalmentLines)
        + shape.warnings * (warningGap + warningHeight);
}

QSize TransactionTileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TransactionListModel *>(index.model());
    if (!model)
        return QSize(0, 0);
    // The width covers only the margins, padding and badge; text widths do not enter the hint.
    return QSize(2 * marginX + 2 * padding + badgeSide, rowHeight(model->shapeAt(index.row())));
}

TransactionTileDelegate::Layout TransactionTileDelegate::layout(const TransactionTile &tile, const QRect &row,
                                                                const QFont &base)
{
    Layout parts;
    parts.card = row.adjusted(marginX, marginY, -marginX, -marginY);
    const int left = parts.card.left() + padding;
    const int right = parts.card.right() - padding;
    int y = parts.card.top() + padding;

    // Direction badge, title, date and status; the amounts at the right.
    parts.badge = QRect(left, y + (headerHeight - badgeSide) / 2, badgeSide, badgeSide);
    // The amounts column is as wide as the wider of the headline and the detail, plus 2 pixels,
    // and sits at the right. The title gets what is left after a 10-pixel gap, never a negative
    // width.
    const int amountWidth = qMax(QFontMetrics(amountFont(base)).horizontalAdvance(tile.amount),
                                 QFontMetrics(detailFont(base)).horizontalAdvance(tile.detail))
        + 2;
    parts.amount = QRect(right + 1 - amountWidth, y + 2, amountWidth, 22);
    if (!tile.detail.isEmpty())
        parts.detail = QRect(right + 1 - amountWidth, y + 26, amountWidth, 16);
    const int textLeft = left + badgeSide + 12;
    const int textWidth = qMax(0, right + 1 - amountWidth - 10 - textLeft);
    parts.title = QRect(textLeft, y + 2, textWidth, 20);
    const int dateNeeds = QFontMetrics(dateFont(base)).horizontalAdvance(tile.date) + 2;
    // Without a status, the date keeps its natural width up to the text column. With a status, the
    // date and the chip share the line through shareLine, 8 pixels apart.
    if (tile.status.label.isEmpty()) {
        parts.date = QRect(textLeft, y + 25, qMin(textWidth, dateNeeds), 16);
    } else {
        const QSize size = chip::sizeFor(tile.status.label, statusStyle(colours::of(tile.status.tone)));
        const auto [dateWidth, chipWidth] = shareLine(textWidth, dateNeeds, 8, size.width());
        parts.date = QRect(textLeft, y + 25, dateWidth, 16);
        if (chipWidth > 0)
            parts.status = QRect(textLeft + dateWidth + 8, y + 33 - size.height() / 2, chipWidth, size.height());
    }
    y += headerHeight;

    // The instalments box, then the warnings under it.
    if (!tile.instalmentsHeading.isEmpty()) {
        y += boxGap;
        // boxGap is subtracted because boxHeight includes the gap already added to y, leaving just
        // the box's own height.
        parts.box = QRect(left, y, right - left + 1, boxHeight(int(tile.instalments.size())) - boxGap);
        int lineTop = y + boxPadding;
        const int innerLeft = parts.box.left() + 10;
        const int innerRight = parts.box.right() - 10;
        parts.boxHeading = QRect(innerLeft, lineTop, innerRight - innerLeft, boxHeading);
        lineTop += boxHeading;
        const QFontMetrics dates(lineFont(base));
        const QFontMetrics amounts(lineAmountFont(base));
        for (const TransactionTile::Instalment &instalment : tile.instalments) {
            Layout::Instalment line;
            line.line = QRect(innerLeft, lineTop, innerRight - innerLeft, boxLine);
            // Each instalment line puts its amount at the right, clipped to the line width. A
            // 5-pixel dot follows, then the date and an optional method chip in what remains after
            // an 8-pixel gap and 12 pixels for the dot.
            const int amount = qMin(line.line.width(), amounts.horizontalAdvance(instalment.amount) + 2);
            line.amount = QRect(line.line.right() + 1 - amount, lineTop, amount, boxLine);
            QRect rest = line.line.adjusted(0, 0, -(amount + 8), 0);
            line.dot = QRect(rest.left(), rest.center().y() - 2, 5, 5);
            rest.setLeft(rest.left() + 12);
            const int dateNeeded = dates.horizontalAdvance(instalment.date) + 2;
            if (!instalment.method) {
                // With no method, the date is clamped between 0 and the remaining width.
                line.date = QRect(rest.left(), lineTop, qBound(0, dateNeeded, rest.width()), boxLine);
            } else {
                const QSize size = chip::sizeFor(*instalment.method, methodStyle());
                const auto [dateWidth, chipWidth] = shareLine(rest.width(), dateNeeded, 8, size.width());
                line.date = QRect(rest.left(), lineTop, dateWidth, boxLine);
                if (chipWidth > 0)
                    line.method = QRect(rest.left() + dateWidth + 8, rest.center().y() - size.height() / 2, chipWidth,
                                        size.height());
            }
            parts.instalments.append(line);
            lineTop += boxLine;
        }
        y += parts.box.height();
    }

    for (const TransactionTile::Warning &warning : tile.warnings) {
        y += warningGap;
        const QSize size = chip::sizeFor(warning.text, warningStyle(warning.colour));
        parts.warnings.append(
            QRect(left, y + (warningHeight - size.height()) / 2, qMin(size.width(), right - left), size.height()));
        y += warningHeight;
    }
    return parts;
}

void TransactionTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TransactionListModel *>(index.model());
    if (!model)
        return;
    // tileAt builds and caches the tile if this row has not been asked for before.
    const TransactionTile &tile = model->tileAt(index.row());
    const QFont base = option.font;
    const Layout parts = layout(tile, option.rect, base);
    // The state is saved because pen and brush change for the box and the dots; the restore at the
    // end returns the painter to its prior state.
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);

    CardStyle style;
    style.radius = 12;
    style.shadow = CardStyle::Shadow::Light;
    card::paint(*painter, parts.card, style);
    // Keyboard focus is shown as a ring around the card.
    if (option.state & QStyle::State_HasFocus)
        row_painting::focusRing(*painter, parts.card, style.radius, colours::indigo);

    IconBadge::paint(*painter, parts.badge, tile.arrow, 22, tile.colour, shades::withOpacity(tile.colour, 0.10));
    row_painting::text(*painter, parts.amount, tile.amount, amountFont(base), tile.colour,
                       Qt::AlignRight | Qt::AlignVCenter);
    row_painting::text(*painter, parts.detail, tile.detail, detailFont(base), shades::grey600,
                       Qt::AlignRight | Qt::AlignVCenter);
    row_painting::text(*painter, parts.title, tile.title, titleFont(base), shades::black87);
    row_painting::text(*painter, parts.date, tile.date, dateFont(base), shades::grey600);
    // The status rect stays empty when there is no status or shareLine left the chip no width, so
    // no chip is painted.
    if (!parts.status.isEmpty())
        chip::paint(*painter, parts.status, tile.status.label, statusStyle(colours::of(tile.status.tone)));

    // The box rect is empty unless the tile has an instalments heading.
    if (!parts.box.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(shades::withOpacity(tile.colour, 0.05));
        painter->drawRoundedRect(parts.box, 8, 8);
        row_painting::text(*painter, parts.boxHeading, tile.instalmentsHeading, headingFont(base), shades::grey700);
        // Layout lines and tile instalments match by index, since layout() made one line per
        // instalment in the same order.
        for (qsizetype i = 0; i < parts.instalments.size(); ++i) {
            const Layout::Instalment &line = parts.instalments.at(i);
            const TransactionTile::Instalment &instalment = tile.instalments.at(i);
            row_painting::text(*painter, line.amount, instalment.amount, lineAmountFont(base), tile.colour,
                               Qt::AlignRight | Qt::AlignVCenter);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tile.colour);
            painter->drawEllipse(QRectF(line.dot).translated(0, -0.5));
            row_painting::text(*painter, line.date, instalment.date, lineFont(base), shades::grey800);
            // The method rect is empty when there is no method or no room was left for its chip.
            if (!line.method.isEmpty())
                chip::paint(*painter, line.method, *instalment.method, methodStyle());
        }
    }

    // Warnings pair by index with the rects layout() made in the same order.
    for (qsizetype i = 0; i < parts.warnings.size(); ++i) {
        const TransactionTile::Warning &warning = tile.warnings.at(i);
        chip::paint(*painter, parts.warnings.at(i), warning.text, warningStyle(warning.colour));
    }
    painter->restore();
}
