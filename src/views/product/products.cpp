#include "views/product/products.h"

#include "providers/product_provider.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/product/add_product.h"
#include "views/product/product_page.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/card.h"
#include "views/widgets/list_row_painting.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/text_lines.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int gridPadding = 8;
constexpr int tileSpacing = 10;
constexpr int maxTileWidth = 250;
constexpr int tilePadding = 10;

// What one tile shows.
struct ProductTile
{
    QString name; // "Sans nom" when absent
    std::optional<QString> category; // only for a product with a category; "" when that category has no name
    QString stock; // "Stock : 12.00 mètre"; the stock text as the record holds it, "null" included

    static ProductTile of(const Product &product)
    {
        ProductTile tile;
        tile.name = product.name.value_or(u"Sans nom"_s);
        if (product.category)
            tile.category = product.category->name.value_or(QString());
        tile.stock
            = u"Stock : "_s + product.stockQuantity.value_or(u"null"_s) + u' ' + product.unit.value_or(QString());
        return tile;
    }

    QString accessibleText() const
    {
        QStringList parts{name};
        if (category && !category->isEmpty())
            parts.append(*category);
        parts.append(stock);
        return parts.join(u", "_s);
    }
};

} // namespace

// The products in the order of the list, one tile each.
class ProductGridModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setProducts(const QList<Product> &products)
    {
        beginResetModel();
        m_tiles.clear();
        m_tiles.reserve(products.size());
        for (const Product &product : products)
            m_tiles.append(ProductTile::of(product));
        endResetModel();
    }

    const ProductTile &tileAt(int row) const { return m_tiles.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_tiles.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_tiles.size())
            return {};
        const ProductTile &tile = m_tiles.at(index.row());
        if (role == Qt::DisplayRole)
            return tile.name;
        if (role == Qt::AccessibleTextRole)
            return tile.accessibleText();
        return {};
    }

    // Tiles do not react to taps, and are not selected either.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

private:
    QList<ProductTile> m_tiles;
};

namespace {

// A tile: a light grey card, its lines spread over its height.
class ProductTileDelegate final : public QStyledItemDelegate
{
public:
    ProductTileDelegate(const ProductGridModel *model, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model) { }

    // A tile with half the spacing around it: the grid's cell.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return m_tileSize + QSize(tileSpacing, tileSpacing);
    }
    QSize tileSize() const { return m_tileSize; }
    void setTileSize(QSize size) { m_tileSize = size; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!index.isValid() || index.row() >= m_model->rowCount())
            return;
        const ProductTile &tile = m_model->tileAt(index.row());
        painter->save();
        painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

        const QRect cell(option.rect.topLeft() + QPoint(tileSpacing / 2, tileSpacing / 2), m_tileSize);
        CardStyle style;
        style.background = shades::grey200;
        style.radius = 12;
        style.shadow = CardStyle::Shadow::Faint;
        const QRect shape = cell.marginsRemoved(card::shadowMargins(style));
        card::paint(*painter, shape, style);

        const QRect inner = shape.adjusted(tilePadding, tilePadding, -tilePadding, -tilePadding);
        const QFont nameFont = row_painting::font(option.font, 16, QFont::Bold);
        const QFont lineFont = row_painting::font(option.font, 14);
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics lineMetrics(lineFont);
        const QStringList nameLines = wrappedLines(tile.name, nameFont, inner.width(), 2);

        // The lines, each with its height, spread evenly over the tile's height.
        struct Line
        {
            QStringList texts;
            const QFont *font;
            QColor colour;
            int lineHeight;
        };
        QList<Line> lines{{nameLines, &nameFont, colours::black, nameMetrics.lineSpacing()}};
        if (tile.category)
            lines.append({{*tile.category}, &lineFont, colours::grey, lineMetrics.lineSpacing()});
        lines.append({{tile.stock}, &lineFont, shades::grey800, lineMetrics.lineSpacing()});
        int used = 0;
        for (const Line &line : lines)
            used += int(line.texts.size()) * line.lineHeight;
        const int gap = qMax(0, (inner.height() - used) / int(lines.size() + 1));
        int y = inner.top() + gap;
        for (const Line &line : lines) {
            for (const QString &text : line.texts) {
                row_painting::text(*painter, QRect(inner.left(), y, inner.width(), line.lineHeight), text, *line.font,
                                   line.colour);
                y += line.lineHeight;
            }
            y += gap;
        }
        painter->restore();
    }

private:
    const ProductGridModel *m_model;
    QSize m_tileSize{maxTileWidth, maxTileWidth * 3 / 4};
};

// The grid: it sizes its tiles from its own width whenever that changes.
class ProductGrid final : public QListView
{
public:
    ProductGrid(ProductGridModel *model, QWidget *parent)
        : QListView(parent), m_delegate(new ProductTileDelegate(model, this))
    {
        setObjectName(u"productsGridView"_s);
        setAccessibleName(u"Produits"_s);
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setMovement(QListView::Static);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::NoSelection);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSpacing(0);
        // The cells' half spacings make up the rest of the padding.
        const int margin = gridPadding - tileSpacing / 2;
        setViewportMargins(margin, margin, margin, margin);
        setStyleSheet(u"QListView { background: white; }"_s);
        setItemDelegate(m_delegate);
        setModel(model);
        fitTiles();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QListView::resizeEvent(event);
        fitTiles();
    }

private:
    void fitTiles()
    {
        // The view lays its cells out in its largest viewport less the room of a scroll bar, shown or not; that
        // width holds the tiles with a spacing between two of them and half of one at either end.
        int scrollBarRoom = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this)) {
            QStyleOption option;
            option.initFrom(this);
            scrollBarRoom += 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        }
        // A cell that would end on the last pixel already goes to the next row.
        const int room = maximumViewportSize().width() - scrollBarRoom - 1;
        const QSize tile = ProductsScreen::tileSize(room - tileSpacing);
        if (tile == m_delegate->tileSize() && gridSize().isValid())
            return;
        m_delegate->setTileSize(tile);
        setGridSize(tile + QSize(tileSpacing, tileSpacing));
    }

    ProductTileDelegate *m_delegate;
};

} // namespace

ProductsScreen::ProductsScreen(QWidget *parent)
    : QWidget(parent), m_body(new AsyncValueView(AsyncValueView::Style::defaultSpinner())),
      m_model(new ProductGridModel(this))
{
    setObjectName(u"productsScreen"_s);
    const product_page::Frame frame = product_page::build(this, u"Produits"_s, u"Produit"_s, u"addProductPushButton"_s);
    connect(frame.action, &QPushButton::clicked, this, &ProductsScreen::openEntry);
    m_body->setParent(this);
    m_body->setObjectName(u"productsAsyncValueView"_s);
    frame.column->addWidget(m_body, 1);
    m_body->follow(productProvider(), [this](const QList<Product> &products) { return buildGrid(products); });
}

ProductsScreen::~ProductsScreen() = default;

QSize ProductsScreen::tileSize(int width)
{
    width = qMax(0, width);
    // n tiles at most 250 wide with a spacing between two of them fill at most n * 260 - 10.
    const int columns = qMax(1, int(std::ceil(double(width + tileSpacing) / double(maxTileWidth + tileSpacing))));
    const int tileWidth = qMax(1, (width - tileSpacing * (columns - 1)) / columns);
    return {tileWidth, qMax(1, tileWidth * 3 / 4)};
}

QWidget *ProductsScreen::buildGrid(const QList<Product> &products)
{
    m_model->setProducts(products);
    if (products.isEmpty()) {
        auto *empty = new QLabel(u"Aucun produit trouvé"_s, m_body);
        empty->setObjectName(u"noProductLabel"_s);
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    return new ProductGrid(m_model, m_body);
}

void ProductsScreen::openEntry()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new AddProduitServiceScreen());
}
