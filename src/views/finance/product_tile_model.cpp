/*
 * ProductTileModel keeps the full product list and a list of indexes into it for the products
 * whose name matches the query, and every row goes through that index list. ProductTileDelegate
 * paints each row as a rounded tile and sizes it to the view's grid cell. ProductGrid recomputes
 * that cell on every resize, so the columns stay at most maxTileWidth wide and the cells keep
 * tileRatio, with the tiles filling them.
 */
#include "views/finance/product_tile_model.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/chip.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor paleTeal = QColor::fromRgba(0xFFB2DFDB); // teal 100
// fitTiles divides the width into columns no wider than this and sets each cell's height to its
// width divided by tileRatio.
constexpr int maxTileWidth = 250;
constexpr double tileRatio = 1.7;
// Each tile is inset by half of this on every side, so two neighbouring tiles end up a full gap
// apart.
constexpr int tileGap = 8;

} // namespace

ProductTileModel::ProductTileModel(QObject *parent) : QAbstractListModel(parent) { }

void ProductTileModel::setProducts(const QList<Product> &products)
{
    beginResetModel();
    m_products = products;
    // The filter runs between the begin and end of the reset, so views never read a row count that
    // disagrees with m_shown.
    refilter();
    endResetModel();
}

void ProductTileModel::setQuery(const QString &query)
{
    // An unchanged query skips the reset, so attached views keep their scroll position and hover
    // state.
    if (query == m_query)
        return;
    beginResetModel();
    m_query = query;
    refilter();
    endResetModel();
}

void ProductTileModel::refilter()
{
    m_shown.clear();
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        // The query is compared as given and is not lower-cased here. A product without a name is
        // matched as an empty name. An empty query is contained in every name, so it keeps all
        // products.
        if (m_products.at(i).name.value_or(QString()).toLower().contains(m_query))
            m_shown.append(i);
    }
}

int ProductTileModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ProductTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return productAt(index.row()).name.value_or(QString());
    return {};
}

const Product &ProductTileModel::productAt(int row) const
{
    // The row is first mapped to its index in m_products. It must be below rowCount().
    return m_products.at(m_shown.at(row));
}

void ProductTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A 200×117 cell gives a 192×109 tile.
    const QRectF tile = QRectF(option.rect).adjusted(tileGap / 2.0, tileGap / 2.0, -tileGap / 2.0, -tileGap / 2.0);
    painter->setPen(option.state & QStyle::State_HasFocus ? QPen(colours::indigo, 2) : QPen(shades::grey200));
    painter->setBrush(option.state & QStyle::State_MouseOver ? shades::grey50 : colours::white);
    painter->drawRoundedRect(tile, 12, 12);

    const QString name = index.data(Qt::DisplayRole).toString();
    QFont font = option.font;
    font.setBold(true);
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    // The disc is 45% of the tile's height, capped at 44 pixels. A 109-high tile gives min(44,
    // 49.05) = 44, and an 80-high tile gives 36.
    const int disc = int(std::min(44.0, tile.height() * 0.45));
    const int textHeight = metrics.height();
    // The disc, a 6-pixel gap and one line of text are centred together inside the tile.
    const double top = tile.top() + (tile.height() - disc - 6 - textHeight) / 2;
    const QRect discRect(int(tile.center().x() - disc / 2.0), int(top), disc, disc);
    IconBadge::paint(*painter, discRect, icons::shoppingBag, disc / 2, colours::teal, paleTeal);
    painter->setFont(font);
    painter->setPen(shades::grey900);
    const QRect textRect(int(tile.left()) + 6, discRect.bottom() + 6, int(tile.width()) - 12, textHeight);
    painter->drawText(textRect, Qt::AlignCenter, metrics.elidedText(name, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize ProductTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The grid size is used only once fitTiles has set it; before that the default hint applies.
    if (const auto *grid = qobject_cast<const QListView *>(option.widget); grid && grid->gridSize().isValid())
        return grid->gridSize();
    return QStyledItemDelegate::sizeHint(option, index);
}

ProductGrid::ProductGrid(QWidget *parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    setSpacing(0);
    setStyleSheet(u"QListView { background: transparent; }"_s);
}

void ProductGrid::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    fitTiles();
}

void ProductGrid::fitTiles()
{
    // A 601-wide viewport gives width 600, so ceil(600 / 250) = 3 columns of 200 × int(200 / 1.7)
    // = 117. A viewport of 501 gives 2 columns of 250 × 147.
    const int width = viewport()->width() - 1;
    if (width <= 0)
        return;
    const int columns = std::max(1, int(std::ceil(double(width) / maxTileWidth)));
    const int tileWidth = width / columns;
    const QSize size(tileWidth, int(tileWidth / tileRatio));
    // The grid size is set only when it changes, so a resize that keeps the same cell leaves the
    // layout alone.
    if (gridSize() != size)
        setGridSize(size);
}
