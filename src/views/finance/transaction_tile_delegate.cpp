#include "views/finance/transaction_tile_delegate.h"

#include "views/finance/transaction_list_model.h"
#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/list_row_painting.h"
#include "views/widgets/shades.h"

#include <QPainter>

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
    return instalmentLines ? boxGap + 2 * boxPadding + boxHeading + *instalmentLines * boxLine : 0;
}

ChipStyle warningStyle(const QColor &colour)
{
    ChipStyle style = ChipStyle::tinted(colour, 0.10);
    style.pixelSize = 11;
    style.icon = icons::warningAmber;
    style.padding = QMargins(8, 3, 8, 3);
    return style;
}

} // namespace

int TransactionTileDelegate::rowHeight(const TileShape &shape)
{
    return 2 * marginY + 2 * padding + headerHeight + boxHeight(shape.instalmentLines)
        + shape.warnings * (warningGap + warningHeight);
}

QSize TransactionTileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TransactionListModel *>(index.model());
    if (!model)
        return QSize(0, 0);
    return QSize(2 * marginX + 2 * padding + badgeSide, rowHeight(model->shapeAt(index.row())));
}

void TransactionTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TransactionListModel *>(index.model());
    if (!model)
        return;
    const TransactionTile &tile = model->tileAt(index.row());
    const QFont base = option.font;
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);

    CardStyle style;
    style.radius = 12;
    style.shadow = CardStyle::Shadow::Light;
    const QRect shape = option.rect.adjusted(marginX, marginY, -marginX, -marginY);
    card::paint(*painter, shape, style);
    if (option.state & QStyle::State_HasFocus)
        row_painting::focusRing(*painter, shape, style.radius, colours::indigo);

    const int left = shape.left() + padding;
    const int right = shape.right() - padding;
    int y = shape.top() + padding;

    // Direction badge, title, date and status; the amounts at the right.
    IconBadge::paint(*painter, QRect(left, y + (headerHeight - badgeSide) / 2, badgeSide, badgeSide), tile.arrow, 22,
                     tile.colour, shades::withOpacity(tile.colour, 0.10));
    const QFont amountFont = row_painting::font(base, 15, QFont::Bold);
    const QFont detailFont = row_painting::font(base, 11);
    const int amountWidth = qMax(QFontMetrics(amountFont).horizontalAdvance(tile.amount),
                                 QFontMetrics(detailFont).horizontalAdvance(tile.detail))
        + 2;
    row_painting::text(*painter, QRect(right + 1 - amountWidth, y + 2, amountWidth, 22), tile.amount, amountFont,
                       tile.colour, Qt::AlignRight | Qt::AlignVCenter);
    if (!tile.detail.isEmpty()) {
        row_painting::text(*painter, QRect(right + 1 - amountWidth, y + 26, amountWidth, 16), tile.detail, detailFont,
                           shades::grey600, Qt::AlignRight | Qt::AlignVCenter);
    }
    const int textLeft = left + badgeSide + 12;
    const int textWidth = qMax(0, right + 1 - amountWidth - 10 - textLeft);
    row_painting::text(*painter, QRect(textLeft, y + 2, textWidth, 20), tile.title,
                       row_painting::font(base, 14, QFont::Bold), shades::black87);
    const QFont dateFont = row_painting::font(base, 12);
    const int dateWidth = qMin(textWidth, QFontMetrics(dateFont).horizontalAdvance(tile.date) + 2);
    row_painting::text(*painter, QRect(textLeft, y + 25, dateWidth, 16), tile.date, dateFont, shades::grey600);
    if (!tile.status.label.isEmpty()) {
        const ChipStyle badge = ChipStyle::tinted(tile.status.colour, 0.10);
        const QSize size = chip::sizeFor(tile.status.label, badge);
        const int chipLeft = textLeft + dateWidth + 8;
        if (chipLeft + size.width() <= textLeft + textWidth)
            chip::paint(*painter, QRect(chipLeft, y + 33 - size.height() / 2, size.width(), size.height()),
                        tile.status.label, badge);
    }
    y += headerHeight;

    // The instalments box.
    if (!tile.instalmentsHeading.isEmpty()) {
        y += boxGap;
        const QRect box(left, y, right - left + 1, boxHeight(int(tile.instalments.size())) - boxGap);
        painter->setPen(Qt::NoPen);
        painter->setBrush(shades::withOpacity(tile.colour, 0.05));
        painter->drawRoundedRect(box, 8, 8);
        int lineTop = y + boxPadding;
        const int innerLeft = box.left() + 10;
        const int innerRight = box.right() - 10;
        row_painting::text(*painter, QRect(innerLeft, lineTop, innerRight - innerLeft, boxHeading),
                           tile.instalmentsHeading, row_painting::font(base, 12, QFont::DemiBold), shades::grey700);
        lineTop += boxHeading;
        const QFont lineFont = row_painting::font(base, 12);
        for (const TransactionTile::Instalment &instalment : tile.instalments) {
            const QRect line(innerLeft, lineTop, innerRight - innerLeft, boxLine);
            const int amount = QFontMetrics(lineFont).horizontalAdvance(instalment.amount) + 2;
            row_painting::text(*painter, line, instalment.amount, row_painting::font(base, 12, QFont::DemiBold),
                               tile.colour, Qt::AlignRight | Qt::AlignVCenter);
            QRect rest = line.adjusted(0, 0, -(amount + 8), 0);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tile.colour);
            painter->drawEllipse(QRectF(rest.left(), rest.center().y() - 2.5, 5, 5));
            rest.setLeft(rest.left() + 12);
            const int dateWide = qMin(rest.width(), QFontMetrics(lineFont).horizontalAdvance(instalment.date) + 2);
            row_painting::text(*painter, QRect(rest.left(), rest.top(), dateWide, boxLine), instalment.date, lineFont,
                               shades::grey800);
            if (instalment.method) {
                const ChipStyle methodStyle = ChipStyle::solid(shades::grey700, shades::grey200);
                const QSize size = chip::sizeFor(*instalment.method, methodStyle);
                const int chipLeft = rest.left() + dateWide + 8;
                if (chipLeft + size.width() <= rest.right())
                    chip::paint(*painter,
                                QRect(chipLeft, rest.center().y() - size.height() / 2, size.width(), size.height()),
                                *instalment.method, methodStyle);
            }
            lineTop += boxLine;
        }
    }

    // Warning chips, one under the other.
    for (const TransactionTile::Warning &warning : tile.warnings) {
        y += warningGap;
        const ChipStyle chipStyle = warningStyle(warning.colour);
        const QSize size = chip::sizeFor(warning.text, chipStyle);
        chip::paint(
            *painter,
            QRect(left, y + (warningHeight - size.height()) / 2, qMin(size.width(), right - left), size.height()),
            warning.text, chipStyle);
        y += warningHeight;
    }
    painter->restore();
}
