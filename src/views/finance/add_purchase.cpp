/*
 * Lets the user record a purchase: products from the product provider fill a tile grid that the
 * search field filters, and each tap adds a line to `m_lines`, which holds the quantities, prices
 * and total. `m_rows` keeps the widgets of each line by id, and every edit changes `m_lines`
 * first, then calls `showLine` to bring the widgets in step and `updateTotalAmount` to refresh the
 * total, the amount to pay and `m_paidAmount`. Saving sends one expense transaction whose discount
 * is the total less the amount to pay. The form is then handed to an `Outcome` that reloads the
 * transactions and clears the form through `reset`.
 */
#include "views/finance/add_purchase.h"

#include "providers/product_provider.h"
#include "providers/reloads.h"
#include "providers/transaction_provider.h"
#include "services/others/transaction_service.h"
#include "support/clock.h"
#include "support/decimal.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/finance/finance_page.h"
#include "views/finance/product_tile_model.h"
#include "views/product/add_product.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/card_list.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/refresh_area.h"
#include "views/widgets/section_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QLabel *boldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    // Plain text, so a product name holding markup characters shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(theme::sheet(u"font-weight: 700; color: @grey900;"_s));
    return label;
}

QLineEdit *amountEdit(const QString &name, const QString &objectName)
{
    auto *edit = new QLineEdit();
    edit->setObjectName(objectName);
    edit->setAccessibleName(name);
    theme::setRole(edit, theme::Role::Filled);
    // Only a hint to the input method: the field still takes any text, and each reader parses it
    // and copes with text it cannot read.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return edit;
}

QCoro::Task<void> startProductReload()
{
    // The list shows its own spinner while it loads: the pull does not wait for it.
    productProvider().getAllProducts();
    co_return;
}

} // namespace

AddPurchaseScreen::AddPurchaseScreen(QWidget *parent)
    : QWidget(parent), m_tiles(new ProductTileModel(this)),
      m_products(new AsyncValueView(AsyncValueView::Style::orange()))
{
    setObjectName(u"addPurchaseScreen"_s);
    // `finance_page::build` gives this screen its layout and app bar; the title label is kept so
    // that the search can swap it out.
    AppBar *bar = finance_page::build(this, u"Ajouter un achat"_s, QFont::DemiBold, colours::black);
    bar->addBackButton();
    m_title = bar->titleLabel();
    m_title->setAlignment(Qt::AlignCenter);

    m_search = new QLineEdit(bar);
    m_search->setObjectName(u"searchLineEdit"_s);
    m_search->setPlaceholderText(u"Recherche produits..."_s);
    m_search->setAccessibleName(u"Recherche produits..."_s);
    m_search->setFrame(false);
    m_search->setStyleSheet(u"QLineEdit { background: transparent; border: none; font-size: 16px; }"_s);
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_search->hide();
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The query is lowercased once here, before the tile model filters on it.
        m_searchText = text.toLower();
        m_tiles->setQuery(m_searchText);
    });
    bar->addActionWidget(m_search);

    m_searchButton
        = finance_page::iconButton(bar, icons::search, colours::black, u"Rechercher"_s, u"searchToolButton"_s);
    // One button both opens and closes the search, by the state in `m_searching`.
    connect(m_searchButton, &QToolButton::clicked, this, [this] { m_searching ? stopSearch() : startSearch(); });
    bar->addActionWidget(m_searchButton);

    auto *product = new QPushButton(icons::icon(icons::add, colours::indigo), u"Produit"_s, bar);
    product->setObjectName(u"addProductPushButton"_s);
    product->setAccessibleName(u"Produit"_s);
    product->setFlat(true);
    product->setCursor(Qt::PointingHandCursor);
    product->setStyleSheet(
        u"QPushButton { color: %1; border: none; padding: 6px 10px; font-weight: 600; }"_s.arg(colours::indigo.name()));
    connect(product, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->push(new AddProduitServiceScreen());
    });
    bar->addActionWidget(product);
    // Called only once the title, search field and button all exist, since it touches each of
    // them; it puts the bar in its closed-search state.
    stopSearch();

    // Relies on `finance_page::build` having given this screen a vertical layout; `static_cast`
    // does no check.
    auto *column = static_cast<QVBoxLayout *>(layout());
    m_products->setParent(this);
    m_products->setObjectName(u"productsAsyncValueView"_s);
    // Stretch 1 gives the product grid all spare height; the lines panel below keeps its own size.
    column->addWidget(m_products, 1);

    auto *lower = new QWidget(this);
    lower->setObjectName(u"purchaseLinesPanel"_s);
    lower->setAttribute(Qt::WA_StyledBackground);
    lower->setStyleSheet(u"QWidget#purchaseLinesPanel { background: white; }"_s);
    auto *panel = new QVBoxLayout(lower);
    panel->setContentsMargins(16, 0, 16, 16);
    panel->setSpacing(8);
    panel->addWidget(section_card::divider());
    panel->addWidget(boldLabel(u"Produits sélectionnés"_s));

    auto *linesScroll = page_frame::scrollArea(u"purchaseLinesScrollArea"_s, u"purchaseLinesContent"_s, lower);
    linesScroll->setMaximumHeight(220);
    // At least one whole line (its quantity row and its price row) however tall the grid above wants to be.
    linesScroll->setMinimumHeight(110);
    linesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lineColumn = new QVBoxLayout(linesScroll->widget());
    m_lineColumn->setContentsMargins(0, 0, 0, 0);
    m_lineColumn->setSpacing(6);
    m_noLine = new QLabel(u"Aucun produit sélectionné."_s);
    m_noLine->setObjectName(u"noLineLabel"_s);
    m_noLine->setStyleSheet(theme::sheet(u"color: @grey600;"_s));
    m_lineColumn->addWidget(m_noLine);
    // The stretch stays last in the column: `showLine` inserts each new row at `count() - 1`, just
    // above it.
    m_lineColumn->addStretch(1);
    panel->addWidget(linesScroll);

    // A bold caption and its amount field, on one row of the panel.
    auto amountRow = [panel](const QString &caption, const QString &name, const QString &objectName) {
        auto *row = new QHBoxLayout();
        QLabel *label = boldLabel(caption);
        row->addWidget(label);
        QLineEdit *edit = amountEdit(name, objectName);
        label->setBuddy(edit);
        row->addWidget(edit, 1);
        panel->addLayout(row);
        return std::pair{row, edit};
    };
    m_totalEdit = amountRow(u"Total : "_s, u"Total"_s, u"totalLineEdit"_s).second;
    // Read-only because `updateTotalAmount` alone writes it, from the lines.
    m_totalEdit->setReadOnly(true);
    auto [payRow, toPay] = amountRow(u"T. à Payé : "_s, u"T. à Payé"_s, u"toPayLineEdit"_s);
    m_toPayEdit = toPay;
    // `textEdited` fires only on typing, not on `setText`, so the writes in `updateTotalAmount` do
    // not come back here. Unchecked gives "0.0"; checked gives the typed amount in wire form, or
    // "null" when the text cannot be read.
    connect(m_toPayEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const std::optional<double> amount = decimal::read(text);
        m_paidAmount = !m_paid->isChecked() ? u"0.0"_s : amount ? decimal::toWire(*amount) : u"null"_s;
    });
    m_paid = new QCheckBox(u"Payée"_s);
    m_paid->setObjectName(u"paidCheckBox"_s);
    m_paid->setAccessibleName(u"Payée"_s);
    m_paid->setLayoutDirection(Qt::RightToLeft); // the text before the switch
    m_paid->setCursor(Qt::PointingHandCursor);
    m_paid->setStyleSheet(
        theme::sheet(u"QCheckBox { spacing: 8px; font-weight: 600; }"
                     u"QCheckBox::indicator { width: 40px; height: 22px; border-radius: 11px; background: @grey400; }"
                     u"QCheckBox::indicator:checked { background: @amber; }"
                     u"QCheckBox:focus { color: @indigo; }"_s));
    m_paid->setChecked(true);
    // Turning the switch on copies the to-pay text as it stands, without normalising it.
    connect(m_paid, &QCheckBox::toggled, this, [this](bool on) { m_paidAmount = on ? m_toPayEdit->text() : u"0.0"_s; });
    payRow->addWidget(m_paid);

    m_save = form_page::SaveButton(lower, u"Enregistrer l'Achat"_s, colours::orange, u"savePurchaseProgressSpinner"_s,
                                   u"savePurchasePushButton"_s, icons::icon(icons::shoppingBag, colours::black));
    theme::setOwnStyleSheet(m_save.button(),
                            u"QPushButton { background: %1; color: black; border: none; border-radius: 10px;"
                            u" font-weight: 700; font-size: 15px; }"
                            u"QPushButton:hover, QPushButton:pressed, QPushButton:disabled { background: %1; }"
                            u"QPushButton:focus { border: 2px solid black; }"_s.arg(colours::indigo.name()));
    connect(m_save.button(), &QPushButton::clicked, this, [this] { savePurchase(); });
    panel->addSpacing(4);
    m_save.addTo(panel);
    // Return anywhere in the lines panel presses the save button.
    form_page::pressedByReturn(lower, m_save.button());
    column->addWidget(lower);

    const QString zero = decimal::toWire(0);
    m_totalEdit->setText(zero);
    m_toPayEdit->setText(zero);
    // The switch starts checked, so the paid amount starts equal to the amount to pay.
    m_paidAmount = zero;

    // The product area is rebuilt from scratch each time the provider delivers a new product list.
    m_products->follow(productProvider(),
                       [this](const QList<Product> &products) { return buildProductArea(products); });
}

AddPurchaseScreen::~AddPurchaseScreen() = default;

QWidget *AddPurchaseScreen::buildProductArea(const QList<Product> &products)
{
    // The tile model outlives each rebuilt area; only its product list is replaced here.
    m_tiles->setProducts(products);
    auto *stack = new QStackedWidget();
    stack->setObjectName(u"productsStackedWidget"_s);
    auto *grid = new ProductGrid();
    grid->setObjectName(u"productsListView"_s);
    grid->setAccessibleName(u"Produits"_s);
    grid->setItemDelegate(new ProductTileDelegate(grid));
    grid->setModel(m_tiles);
    // The row check drops a tap on a row that a new filter has already removed.
    card_list::openOnTap(grid, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_tiles->rowCount())
            addProduct(m_tiles->productAt(index.row()));
    });
    auto *refresh = new RefreshArea(grid, colours::orange);
    refresh->setObjectName(u"productsRefreshArea"_s);
    refresh->setHandler(startProductReload);
    stack->addWidget(refresh);
    auto *none = new QLabel(u"Aucun produit trouvé"_s);
    none->setObjectName(u"noProductLabel"_s);
    none->setAlignment(Qt::AlignCenter);
    stack->addWidget(none);
    // Page 0 is the grid, page 1 the "no product" text, chosen again on every model reset, for
    // example when a search matches nothing.
    auto showMatches = [stack, this] { stack->setCurrentIndex(m_tiles->rowCount() > 0 ? 0 : 1); };
    connect(m_tiles, &QAbstractItemModel::modelReset, stack, showMatches);
    showMatches();
    return stack;
}

QWidget *AddPurchaseScreen::buildLineRow(const purchase_lines::Line &line, LineRow *row)
{
    // Handlers capture the id, not the line, and look the line up again each time they run.
    const int id = line.id;
    auto *widget = new QWidget();
    widget->setObjectName(u"purchaseLine%1"_s.arg(id));
    auto *rows = new QVBoxLayout(widget);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(4);
    auto *top = new QHBoxLayout();
    row->quantity = amountEdit(u"Quantité de "_s + line.name, u"quantityLineEdit"_s);
    row->quantity->setFixedWidth(70);
    connect(row->quantity, &QLineEdit::textEdited, this, [this, id](const QString &text) {
        // Zero, negative or unreadable quantities are dropped in `updateProductQuantity`, and the
        // field keeps what was typed.
        updateProductQuantity(id, purchase_lines::parseFractionOrDouble(text));
    });
    top->addWidget(row->quantity);
    top->addWidget(new QLabel(u"x"_s));
    QLabel *name = boldLabel(line.name);
    name->setObjectName(u"lineNameLabel"_s);
    top->addWidget(name, 1);
    QToolButton *remove = finance_page::iconButton(nullptr, icons::deleteForever, colours::red, u"Retirer"_s,
                                                   u"removeLineToolButton"_s, 22);
    connect(remove, &QToolButton::clicked, this, [this, id] { removeProduct(id); });
    top->addWidget(remove);
    rows->addLayout(top);

    auto *bottom = new QHBoxLayout();
    auto *priceCaption = new QLabel(u"Prix unitaire: "_s);
    bottom->addWidget(priceCaption);
    row->price = amountEdit(u"Prix unitaire de "_s + line.name, u"unitPriceLineEdit"_s);
    row->price->setFixedWidth(110);
    row->price->setText(decimal::toWire(line.unitPrice));
    priceCaption->setBuddy(row->price);
    connect(row->price, &QLineEdit::textEdited, this,
            [this, id](const QString &text) { updateProductPrice(id, decimal::read(text).value_or(0.0)); });
    bottom->addWidget(row->price);
    row->total = new QLabel();
    row->total->setObjectName(u"lineTotalLabel"_s);
    bottom->addWidget(row->total, 1);
    rows->addLayout(bottom);
    // Kept so that `showLine` and `reset` can delete the whole line at once.
    row->row = widget;
    return widget;
}

// Brings the widgets of line `id` (when there is one) and the "nothing selected" text in step with the lines.
void AddPurchaseScreen::showLine(int id)
{
    const purchase_lines::Line *line = m_lines.find(id);
    auto found = m_rows.find(id);
    // The line has left the model but its widgets remain, so they are deleted with their map
    // entry.
    if (!line && found != m_rows.end()) {
        delete found->second.row;
        m_rows.erase(found);
    } else if (line) {
        if (found == m_rows.end()) {
            LineRow row;
            // `buildLineRow` fills the new `LineRow` before it is stored in `m_rows`.
            m_lineColumn->insertWidget(m_lineColumn->count() - 1, buildLineRow(*line, &row));
            found = m_rows.emplace(id, row).first;
        }
        // The line total is rewritten on every call, whether the row is new or already shown.
        found->second.total->setText(u"Prix total : "_s + decimal::toWire(line->totalPrice) + u" FCFA"_s);
    }
    m_noLine->setVisible(m_lines.isEmpty());
}

void AddPurchaseScreen::addProduct(const Product &product)
{
    const purchase_lines::Line &line = m_lines.addProduct(product);
    const int id = line.id;
    // `buildLineRow` fills only the price, so the quantity text is written below, for a new row
    // and for one already shown; `setText` does not fire `textEdited`.
    const QString quantity = line.quantity.text();
    showLine(id);
    m_rows.at(id).quantity->setText(quantity);
    updateTotalAmount();
}

void AddPurchaseScreen::removeProduct(int id)
{
    if (!m_lines.find(id))
        return;
    // A true result is taken to mean the line remains with a new quantity, so its field is
    // refreshed; otherwise `showLine` deletes the row.
    if (m_lines.removeProduct(id))
        m_rows.at(id).quantity->setText(m_lines.find(id)->quantity.text());
    showLine(id);
    updateTotalAmount();
}

void AddPurchaseScreen::updateProductQuantity(int id, double quantity)
{
    // `!(quantity > 0)` also rejects NaN, which `quantity <= 0` would let through.
    if (!m_lines.find(id) || !(quantity > 0))
        return;
    m_lines.updateQuantity(id, quantity);
    showLine(id);
    updateTotalAmount();
}

void AddPurchaseScreen::updateProductPrice(int id, double price)
{
    if (!m_lines.find(id))
        return;
    m_lines.updatePrice(id, price);
    showLine(id);
    updateTotalAmount();
}

void AddPurchaseScreen::updateTotalAmount()
{
    m_total = m_lines.total();
    const QString text = decimal::toWire(m_total);
    m_totalEdit->setText(text);
    // Each change to the lines overwrites the amount to pay, so a discount typed earlier must be
    // typed again.
    m_toPayEdit->setText(text);
    // Unpaid stays unpaid: only the switch turned on again makes the purchase paid.
    m_paidAmount = m_paid->isChecked() ? text : u"0.0"_s;
}

void AddPurchaseScreen::startSearch()
{
    m_searching = true;
    m_title->hide();
    m_search->show();
    m_search->setFocus(Qt::OtherFocusReason);
    m_searchButton->setIcon(icons::icon(icons::close, colours::indigo));
    m_searchButton->setToolTip(u"Fermer la recherche"_s);
    m_searchButton->setAccessibleName(u"Fermer la recherche"_s);
}

void AddPurchaseScreen::stopSearch()
{
    m_searching = false;
    m_search->clear();
    m_search->clearFocus();
    m_search->hide();
    m_title->show();
    m_searchButton->setIcon(icons::icon(icons::search, colours::black));
    m_searchButton->setToolTip(u"Rechercher"_s);
    m_searchButton->setAccessibleName(u"Rechercher"_s);
}

QCoro::Task<void> AddPurchaseScreen::savePurchase()
{
    // One purchase at a time: a second press while it is sent would record it twice.
    if (m_saving)
        co_return;
    m_saving = true;
    m_save.setBusy(true);
    // With no line, a message is shown and the busy state is lifted at once, since nothing is
    // sent.
    if (m_lines.isEmpty()) {
        SnackBarMessage plain = constants::simpleSnackBar(u"Veuillez ajouter des produits à l'achat."_s, colours::white,
                                                          QColor::fromRgba(0xFF323232));
        plain.cornerRadius = 4;
        if (MessageArea *area = MessageArea::root())
            area->show(plain);
        m_saving = false;
        m_save.setBusy(false);
        co_return;
    }
    const double toPay = decimal::read(m_toPayEdit->text()).value_or(0.0);
    // The discount is the total less the amount to pay, never below zero: total 10000 and "8000"
    // to pay give 2000, while "12000" gives 0.
    const double discount = std::max(0.0, m_total - toPay);
    // The amount is read back from the total field, which `updateTotalAmount` writes in wire form.
    const double amount = decimal::read(m_totalEdit->text()).value_or(0.0);
    // An unreadable paid amount, such as "null", counts as 0.
    const double paid = m_paid->isChecked() ? decimal::read(m_paidAmount).value_or(0.0) : 0.0;
    const QString date = clock_source::now().date().toString(u"dd/MM/yyyy"_s);
    // `Outcome` receives the handlers: `settle` lifts the saving flag and busy state, and `done`
    // clears the form through `reset`; the transactions are named for reload.
    Outcome outcome(this,
                    {.reload = {reloads::transactions},
                     .settle =
                         [this] {
                             m_saving = false;
                             m_save.setBusy(false);
                         },
                     .done = [this] { reset(); }});
    const ApiResponse<Transaction> response
        = co_await transaction_service::addTransaction(std::nullopt, 0, u"expense"_s, u"purchase"_s, amount, discount,
                                                       paid, u"Espèce"_s, date, m_lines.saleDetails(), std::nullopt);
    co_await outcome.land(response);
}

void AddPurchaseScreen::reset()
{
    // Model, widgets and map are cleared together, keeping `m_rows` matched to `m_lines`.
    m_lines.clear();
    for (auto &[id, row] : m_rows)
        delete row.row;
    m_rows.clear();
    m_noLine->show();
    m_total = 0;
    m_paid->setChecked(true);
    m_totalEdit->setText(decimal::toWire(0));
    m_paidAmount = decimal::toWire(0);
    // The to-pay field is left empty, not zero, while the total shows zero.
    m_toPayEdit->clear();
    m_saving = false;
    m_save.setBusy(false);
}
