/*
 * Form page for creating a product or a service. The constructor builds the fields and wires the
 * kind box to setKind and the save button to validateForm, then addProductInDataBase. m_kindLabel
 * and m_typeCode follow the chosen kind and drive the name hint and error text, whether stock is
 * shown and checked, and the type code sent. The read-only category field is filled only by
 * selectCategory, which awaits a picker page pushed on the Navigator. On a saved product, Outcome
 * reloads the product list and resetForm clears the page.
 */
#include "views/product/add_product.h"

#include "providers/product_provider.h"
#include "providers/reloads.h"
#include "services/product/product_service.h"
#include "support/decimal.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/product/product_categorie.h"
#include "views/product/product_page.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The kinds offered, in this order, with the type code each is sent as.
struct Kind
{
    QString label;
    QString code;
};
// Index 0 is the default; setKind and validateForm compare against kinds[0].code to decide whether
// stock applies.
const Kind kinds[] = {{u"Produit"_s, u"product"_s}, {u"Service"_s, u"service"_s}};

QString nameHint(const QString &kindLabel)
{
    return u"Nom du "_s + kindLabel;
}

QString nameRequired(const QString &kindLabel)
{
    return u"Le nom du "_s + kindLabel + u" est requis."_s;
}

const QString stockRequired = u"La quantité en stock est requise."_s;
const QString categoryRequired = u"Sélectionnez une catégorie"_s;

} // namespace

AddProduitServiceScreen::AddProduitServiceScreen(QWidget *parent)
    : QWidget(parent), m_kindLabel(kinds[0].label), m_typeCode(kinds[0].code)
{
    setObjectName(u"addProduitServiceScreen"_s);
    const form_page::Page page
        = form_page::build(this, u"Ajouter Produit/Service"_s, u"addProduct"_s, QMargins(16, 16, 16, 16));
    form_page::centreTitle(page);
    QWidget *form = page.form;
    QVBoxLayout *column = page.column;

    auto *kindCaption = new QLabel(u"Produit/Service"_s, form);
    kindCaption->setObjectName(u"kindLabel"_s);
    QFont captionFont = kindCaption->font();
    captionFont.setPixelSize(12);
    kindCaption->setFont(captionFont);
    QPalette captionPalette = kindCaption->palette();
    captionPalette.setColor(QPalette::WindowText, colours::onSurfaceVariant);
    kindCaption->setPalette(captionPalette);
    kindCaption->setContentsMargins(12, 0, 12, 4);
    m_kind = new QComboBox(form);
    m_kind->setObjectName(u"kindComboBox"_s);
    // Added in table order, so a combo index is also an index into kinds.
    for (const Kind &kind : kinds)
        m_kind->addItem(kind.label);
    m_kind->setMinimumHeight(50);
    kindCaption->setBuddy(m_kind);
    column->addWidget(kindCaption);
    column->addWidget(m_kind);
    column->addSpacing(16);

    // Each text field under a label that stays while it holds text.
    m_name = form_page::labelledField(form, nameHint(m_kindLabel), u"name"_s);
    m_name.addTo(column);
    column->addSpacing(16);

    m_description = product_page::growingTextEdit(form, QString(), u"description"_s, 3, QString());
    column->addWidget(new OutlinedField(u"Description"_s, m_description, form, OutlinedField::Look::Filled, 12));
    column->addSpacing(16);

    m_price = form_page::labelledField(form, u"Prix"_s, u"price"_s);
    m_price.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_price.addTo(column);
    column->addSpacing(16);

    m_stock = form_page::labelledField(form, u"Quantité en stock"_s, u"stock"_s);
    m_stock.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_stock.addTo(column);
    column->addSpacing(16);

    m_category = form_page::labelledField(form, u"Catégorie"_s, u"category"_s);
    m_category.edit->setReadOnly(true);
    m_category.edit->setCursor(Qt::PointingHandCursor);
    m_category.edit->setAccessibleDescription(u"Entrée pour choisir la catégorie"_s);
    QAction *pick
        = m_category.edit->addAction(icons::icon(icons::localOffer, shades::grey700), QLineEdit::TrailingPosition);
    pick->setText(u"Choisir la catégorie"_s);
    pick->setToolTip(u"Choisir la catégorie"_s);
    connect(pick, &QAction::triggered, this, [this] { selectCategory(); });
    // Together with the trailing action, this gives the read-only field its ways to open the
    // picker; see eventFilter.
    m_category.edit->installEventFilter(this);
    m_category.addTo(column);
    column->addSpacing(24);

    m_save = form_page::SaveButton(form, u"Enregistrer"_s, colours::orange, u"addProductProgressSpinner"_s);
    theme::setOwnStyleSheet(m_save.button(), u"QPushButton { border-radius: 10px; font-size: 16px; }"_s);
    m_save.addTo(column);
    form_page::pressedByReturn(form, m_save.button());
    column->addStretch(1);

    connect(m_kind, &QComboBox::currentIndexChanged, this, &AddProduitServiceScreen::setKind);
    // The busy check drops presses while a save runs, and no request is sent unless validation
    // passes.
    connect(m_save.button(), &QPushButton::clicked, this, [this] {
        if (!m_save.isBusy() && validateForm())
            addProductInDataBase();
    });
}

void AddProduitServiceScreen::setKind(int index)
{
    // Any index other than 1, including -1 from an emptied box, falls back to the product.
    const Kind &kind = kinds[index == 1 ? 1 : 0];
    m_kindLabel = kind.label;
    m_typeCode = kind.code;
    m_name.box->setLabel(nameHint(m_kindLabel));
    // Only an error already on show is rewritten, e.g. to "Le nom du Service est requis.", so
    // switching kinds never raises a new one.
    if (m_name.error->isVisible())
        m_name.setError(nameRequired(m_kindLabel));
    // A service has no stock: the field goes, with its check, and keeps what it holds.
    const bool product = m_typeCode == kinds[0].code;
    m_stock.setError(std::nullopt);
    m_stock.setVisible(product);
}

bool AddProduitServiceScreen::validateForm()
{
    // Sets or clears the field's error and reports whether it holds text; only emptiness is
    // tested, not the trimmed text.
    const auto check = [](const form_page::Field &field, const QString &text) {
        const bool empty = field.edit->text().isEmpty();
        field.setError(empty ? std::optional(text) : std::nullopt);
        return !empty;
    };
    bool valid = check(m_name, nameRequired(m_kindLabel));
    if (m_typeCode == kinds[0].code)
        valid = check(m_stock, stockRequired) && valid;
    valid = check(m_category, categoryRequired) && valid;
    return valid;
}

bool AddProduitServiceScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The category field is read-only: a click, or Enter or Space on it, opens the category picker.
    if (watched == m_category.edit) {
        // Returning true consumes the event, so the field gets neither the click nor the key.
        if (event->type() == QEvent::MouseButtonRelease) {
            selectCategory();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                selectCategory();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> AddProduitServiceScreen::selectCategory()
{
    Navigator *navigator = Navigator::of(this);
    // m_picking blocks a second picker while one is open, and the page check ignores triggers
    // while another page covers this one.
    if (m_picking || !navigator || navigator->currentPage() != this)
        co_return;
    QPointer<AddProduitServiceScreen> self(this);
    m_picking = true;
    const std::optional<ProductCategorie> chosen
        = co_await navigator->push<ProductCategorie>(new CategoryProductScreen(CategoryProductScreen::pickerTitle));
    // The screen may be destroyed while the picker is open; without this check the lines below
    // would touch freed members.
    if (!self)
        co_return;
    m_picking = false;
    // Empty when the picker closes without a choice, leaving the previous category in place.
    if (!chosen)
        co_return;
    // A category without an id is stored as 0, the same value resetForm uses for none picked.
    m_categoryId = chosen->id.value_or(0);
    // Shown as the list shows it.
    m_category.edit->setText(chosen->name.value_or(u"null"_s));
    m_category.setError(std::nullopt);
}

QCoro::Task<void> AddProduitServiceScreen::addProductInDataBase()
{
    // Guards callers other than the button, which already checks.
    if (m_save.isBusy())
        co_return;
    // Set up before busy is raised: settle clears the busy state and done resets the form.
    Outcome outcome(
        this,
        {.reload = {reloads::products}, .settle = [this] { m_save.setBusy(false); }, .done = [this] { resetForm(); }});
    m_save.setBusy(true);
    // The stock is taken from its field for a service too, hidden as it is.
    const ApiResponse<Product> response = co_await product_service::creatProduct(
        m_categoryId, m_name.edit->text().trimmed(), m_description->toPlainText().trimmed(), m_typeCode,
        decimal::readOrZero(m_price.edit->text().trimmed()), decimal::readOrZero(m_stock.edit->text().trimmed()));
    co_await outcome.land(response);
}

void AddProduitServiceScreen::resetForm()
{
    // setCurrentIndex emits no change when the index is already 0, so setKind(0) is called
    // directly to restore the hint and stock field.
    m_kind->setCurrentIndex(0);
    setKind(0);
    m_categoryId = 0;
    for (const form_page::Field *field : {&m_name, &m_price, &m_stock, &m_category}) {
        field->edit->clear();
        field->setError(std::nullopt);
    }
    // The description is a plain text edit rather than a Field, so it is cleared apart from the
    // loop.
    m_description->clear();
}
