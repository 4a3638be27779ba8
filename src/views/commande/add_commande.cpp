/*
 * The screen that enters a new order: a client chosen from the customers screen, a complexity, a
 * delivery date picked from a calendar, lists of items and associated costs entered through bottom
 * sheets, an advance and a description. m_items and m_costs hold the entries, and renderItems and
 * renderCosts rebuild their rows from them. calculateTotal sums quantity times unit price into
 * m_total, writes the total label and then rebuilds the item rows, so every change to the items
 * goes through it. save checks the form, the client and at least one item before saveCommande
 * sends the order. When an advance was typed and the order came back with an id, saveCommande then
 * records that advance as a sale transaction.
 */
#include "views/commande/add_commande.h"

#include "models/customer.h"
#include "providers/order_provider.h"
#include "providers/reloads.h"
#include "providers/transaction_provider.h"
#include "services/order/order_service.h"
#include "services/others/transaction_service.h"
#include "support/clock.h"
#include "support/decimal.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/customer/customers_screen.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/field_icons.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The format of the date pickDate writes into the delivery field, which is also sent as the
// deadline, and of the day the advance's transaction is dated.
const QString dayFormat = u"dd/MM/yyyy"_s;

// The labels in the order the drop-down shows them. complexityCode maps each one by its index to a
// code, so both lists must keep the same order and length.
const QStringList &complexityLabels()
{
    static const QStringList labels{u"Bas"_s, u"Moyen"_s, u"Élevé"_s, u"Très Élevé"_s};
    return labels;
}

// The height fits two lines of text plus the document margins, the frame and 8 pixels. For
// example, a line spacing of 17, a margin of 4 and a frame of 1 give 34 + 8 + 2 + 8 = 52. Tab
// moves the focus on instead of typing a tab.
QPlainTextEdit *twoLineText(const QString &hint, const QString &name, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(hint);
    edit->setTabChangesFocus(true);
    theme::setRole(edit, theme::Role::Filled);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(2 * line + 2 * int(edit->document()->documentMargin()) + 2 * edit->frameWidth() + 8);
    return edit;
}

QLabel *sectionHeading(const QString &text, const QString &name, QWidget *parent)
{
    return labels::text(text, 16, QFont::Bold, shades::black87, parent, name);
}

// A one-pixel horizontal rule in the light grey, used under each list section.
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(theme::sheet(u"QFrame { background: @grey300; border: none; }"_s));
    return line;
}

// A header row: the heading at the left, the indigo text button "Ajouter" at the right.
QPushButton *headerRow(const QString &heading, const QString &name, QVBoxLayout *column, QWidget *parent)
{
    // The row layout has no parent until it is added to `column` at the end; until then the
    // widgets hang only from `parent`.
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(sectionHeading(heading, name + u"HeadingLabel"_s, parent), 1);
    auto *add = new QPushButton(icons::icon(icons::add, colours::indigo), u"Ajouter"_s, parent);
    add->setObjectName(name + u"AddPushButton"_s);
    add->setAccessibleName(u"Ajouter"_s);
    add->setAccessibleDescription(heading);
    add->setStyleSheet(theme::sheet(u"QPushButton { color: @indigo; font-weight: 600; }"_s));
    theme::setRole(add, theme::Role::Text);
    add->setCursor(Qt::PointingHandCursor);
    row->addWidget(add);
    column->addLayout(row);
    return add;
}

// A list of the form: its header row with "Ajouter" (handed back in `add`), the box of its rows (`<name>Rows`,
// whose layout is returned), and a divider under it.
QVBoxLayout *listSection(const QString &heading, const QString &name, QVBoxLayout *column, QWidget *parent,
                         QPushButton **add)
{
    *add = headerRow(heading, name, column, parent);
    // The rows' own widget. renderItems and renderCosts take the parentWidget() of the returned
    // layout as the parent of the rows they build.
    auto *box = new QWidget(parent);
    box->setObjectName(name + u"Rows"_s);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(box);
    column->addSpacing(8);
    column->addWidget(divider(parent));
    column->addSpacing(8);
    return rows;
}

// A row of the items or costs: the title over the subtitle, what stands at its end.
QWidget *listRow(const QString &title, const QString &subtitle, const QString &name, QWidget *parent)
{
    // Callers append what stands at the row's end to row->layout(), the horizontal line. The texts
    // column takes stretch 1, so that widget is pushed to the right.
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(4, 6, 0, 6);
    line->setSpacing(12);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(labels::wrapped(title, 15, QFont::Medium, shades::black87, row, name + u"TitleLabel"_s));
    // Without a subtitle the row has the title alone; for example, a cost entered with no
    // description shows only its type.
    if (!subtitle.isEmpty())
        texts->addWidget(labels::wrapped(subtitle, 13, QFont::Normal, shades::grey600, row, name + u"SubtitleLabel"_s));
    line->addLayout(texts, 1);
    return row;
}

// One field of a sheet that is required: its text when it is filled, else its message under it.
struct Required
{
    // The field as built by form_page::field; the sheet reads its edit and sets its error.
    form_page::Field field;
    // The error message shown under the field while it is empty.
    QString missing;
};

// A sheet of the form: its title, an optional hint line, the required fields, an optional two-line description and
// the button "Ajouter", which checks the required fields and then hands over (the sheet then closes).
void openEntrySheet(QWidget *context, const QString &name, const QString &title, const QString &hint,
                    const QList<std::pair<QString, QString>> &fields, const QString &descriptionHint,
                    std::function<void(const QStringList &, const QString &)> added)
{
    auto *sheet = new BottomSheet(context, BottomSheet::Handle::Grey);
    sheet->setObjectName(name + u"BottomSheet"_s);
    QWidget *panel = sheet->panel();
    QVBoxLayout *body = sheet->body();
    body->addWidget(labels::text(title, 18, QFont::Bold, shades::black87, panel, u"sheetTitleLabel"_s));
    if (!hint.isEmpty())
        body->addWidget(labels::wrapped(hint, 13, QFont::Normal, shades::grey600, panel, u"sheetHintLabel"_s));
    body->addSpacing(6);

    // Shared, because the click handler outlives this function and still has to reach every field
    // after it returns.
    auto required = std::make_shared<QList<Required>>();
    for (const auto &[fieldHint, missing] : fields) {
        // Fields are named by `name` and their index, "item0", "item1" and so on, in the order of
        // `fields`. The callers look their edits up by those names once the sheet is open.
        const QString fieldName = name + QString::number(required->size());
        form_page::Field field = form_page::field(panel, fieldHint, fieldName);
        field.addTo(body);
        body->addSpacing(8);
        required->append({field, missing});
    }
    // Stays null when no description hint is given; the handler then hands over an empty string.
    QPlainTextEdit *description = nullptr;
    if (!descriptionHint.isEmpty()) {
        description = twoLineText(descriptionHint, name + u"DescriptionPlainTextEdit"_s, panel);
        body->addWidget(description);
        body->addSpacing(8);
    }
    auto *add = new QPushButton(u"Ajouter"_s, panel);
    add->setObjectName(name + u"SubmitPushButton"_s);
    add->setAccessibleName(u"Ajouter"_s);
    theme::setRole(add, theme::Role::Primary);
    add->setMinimumHeight(46);
    add->setCursor(Qt::PointingHandCursor);
    body->addWidget(add);
    form_page::pressedByReturn(panel, add);

    // The click can only come while the sheet lives, but the guard keeps dismiss() from running on
    // a sheet already gone.
    QPointer<BottomSheet> open(sheet);
    QObject::connect(add, &QPushButton::clicked, sheet, [open, required, description, added] {
        if (!open)
            return;
        bool valid = true;
        QStringList texts;
        // Every field is checked, even after an empty one, so each empty field shows its message
        // at once. A text of spaces alone counts as filled. `texts` keeps the order of `fields`.
        for (const Required &entry : std::as_const(*required)) {
            const QString text = entry.field.edit->text();
            const bool filled = !text.isEmpty();
            entry.field.setError(filled ? std::nullopt : std::optional<QString>(entry.missing));
            valid = valid && filled;
            texts.append(text);
        }
        if (!valid)
            return;
        // The entries are handed over before the sheet closes.
        added(texts, description ? description->toPlainText() : QString());
        open->dismiss();
    });
    sheet->open();
}

} // namespace

AddCommandeScreen::AddCommandeScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"addCommandeScreen"_s);
    const form_page::Page page = form_page::build(this, u"Nouvelle Commande"_s, u"addCommande"_s);
    // A tab's page: nothing to go back to.
    if (auto *back = page.bar->findChild<QWidget *>(u"backToolButton"_s))
        back->hide();
    QWidget *form = page.form;
    QVBoxLayout *column = page.column;
    // The centred column takes the width it asks for: ask for the readable width (it still shrinks on a narrow
    // window), not for the narrow width of its fields.
    column->addSpacerItem(new QSpacerItem(form_page::readableWidth, 0, QSizePolicy::Preferred, QSizePolicy::Fixed));

    // Read-only: the client is never typed. A click or Return, Enter or Space reaches eventFilter,
    // which opens the customers screen.
    m_client = new QLineEdit(form);
    m_client->setObjectName(u"clientLineEdit"_s);
    theme::setRole(m_client, theme::Role::Filled);
    m_client->setPlaceholderText(u"Client"_s);
    m_client->setAccessibleName(u"Client"_s);
    m_client->setAccessibleDescription(u"Entrée ou clic : choisir le client"_s);
    m_client->setReadOnly(true);
    m_client->setCursor(Qt::PointingHandCursor);
    m_client->installEventFilter(this);
    column->addWidget(m_client);
    column->addSpacing(14);

    m_complexity = new QComboBox(form);
    m_complexity->setObjectName(u"complexityComboBox"_s);
    m_complexity->setAccessibleName(u"Niveau de complexité"_s);
    m_complexity->addItems(complexityLabels());
    // "Moyen" is the default, and resetForm selects it again.
    m_complexity->setCurrentText(u"Moyen"_s);
    QLabel *complexityCaption
        = labels::text(u"Niveau de complexité"_s, 12, QFont::Medium, shades::grey700, form, u"complexityLabel"_s);
    complexityCaption->setBuddy(m_complexity);
    column->addWidget(complexityCaption);
    column->addSpacing(4);
    column->addWidget(m_complexity);
    column->addSpacing(14);

    m_deliveryDate = form_page::field(form, u"Date de livraison prévue"_s, u"deliveryDate"_s);
    // Read-only as well: only pickDate fills it, from the picker icon or through eventFilter.
    m_deliveryDate.edit->setReadOnly(true);
    m_deliveryDate.edit->setCursor(Qt::PointingHandCursor);
    field_icons::picker(m_deliveryDate.edit, icons::icon(icons::calendarToday, shades::grey600),
                        u"Choisir la date de livraison"_s, [this] { pickDate(); });
    m_deliveryDate.edit->installEventFilter(this);
    m_deliveryDate.addTo(column);
    column->addSpacing(18);

    QPushButton *addItem = nullptr;
    m_itemRows = listSection(u"Articles"_s, u"items"_s, column, form, &addItem);
    connect(addItem, &QPushButton::clicked, this, &AddCommandeScreen::openBottomSheetOrderItem);
    QPushButton *addCost = nullptr;
    m_costRows = listSection(u"Coûts associés"_s, u"costs"_s, column, form, &addCost);
    connect(addCost, &QPushButton::clicked, this, &AddCommandeScreen::openBottomSheet);
    column->addSpacing(4);

    auto *totalCard = new QFrame(form);
    totalCard->setObjectName(u"totalCard"_s);
    // The alpha 26 is above 1, so the style sheet reads it on the 0 to 255 scale: 26/255, about 10
    // percent of the indigo.
    totalCard->setStyleSheet(theme::sheet(u"QFrame#totalCard { background: @indigo/26; border-radius: 12px; }"_s));
    auto *totalRow = new QHBoxLayout(totalCard);
    totalRow->setContentsMargins(16, 14, 16, 14);
    m_totalLabel = labels::wrapped(QString(), 18, QFont::Bold, colours::indigo, totalCard, u"totalLabel"_s);
    totalRow->addWidget(m_totalLabel, 1);
    column->addWidget(totalCard);
    column->addSpacing(16);

    m_advance = form_page::field(form, u"Montant avancé"_s, u"advance"_s);
    // A hint only; the text is still checked by validateForm.
    m_advance.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_advance.addTo(column);
    column->addSpacing(14);

    m_description = twoLineText(u"Description"_s, u"descriptionPlainTextEdit"_s, form);
    column->addWidget(m_description);
    column->addSpacing(20);

    m_save = form_page::SaveButton(form, u"Enregistrer la commande"_s, colours::indigo, u"addCommandeProgressSpinner"_s,
                                   u"saveOrderPushButton"_s, icons::icon(icons::save, colours::white));
    m_save.addTo(column);
    form_page::pressedByReturn(form, m_save.button());
    column->addStretch(1);
    connect(m_save.button(), &QPushButton::clicked, this, &AddCommandeScreen::save);

    // Fills the total label before any item is added.
    calculateTotal();
}

// The label's index among complexityLabels picks the code. For example, "Élevé" is at index 2 and
// gives "high". A label not in the list gives an empty string.
QString AddCommandeScreen::complexityCode(const QString &label)
{
    static const QStringList codes{u"low"_s, u"medium"_s, u"high"_s, u"very_high"_s};
    const qsizetype index = complexityLabels().indexOf(label);
    return index >= 0 ? codes.at(index) : QString();
}

// The trimmed text read as a whole number, so " 3 " gives 3. Anything that fails to parse, such as
// "2.5" or an empty text, counts as 1. Any parsed integer, zero or negative included, is kept as
// it is.
int AddCommandeScreen::readQuantity(const QString &text)
{
    bool ok = false;
    const int quantity = text.trimmed().toInt(&ok);
    return ok ? quantity : 1;
}

// Only the two read-only fields are watched. A mouse release, or Return, Enter or Space, opens
// their picker and is consumed; every other event goes on to the base class.
bool AddCommandeScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client || watched == m_deliveryDate.edit) {
        bool pressed = event->type() == QEvent::MouseButtonRelease;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            pressed = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        }
        if (pressed) {
            if (watched == m_client)
                selectCustomer();
            else
                pickDate();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// m_picking keeps a second click from pushing another customers screen while one is awaited.
QCoro::Task<void> AddCommandeScreen::selectCustomer()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || m_picking)
        co_return;
    QPointer<AddCommandeScreen> self(this);
    m_picking = true;
    const std::optional<Customer> chosen
        = co_await navigator->push<Customer>(new CustomersScreen(u"Choisir le client"_s));
    // The screen may have been destroyed during the await. `self` is checked before any member is
    // touched, m_picking included.
    if (!self)
        co_return;
    m_picking = false;
    // A screen left with no choice keeps the client chosen before.
    if (!chosen)
        co_return;
    // A customer with no id leaves m_customerId at 0, which save treats as no client chosen.
    m_customerId = chosen->id.value_or(0);
    m_client->setText(chosen->name.value_or(QString()));
}

void AddCommandeScreen::pickDate()
{
    // For a today in year Y, the range runs from 1 January of Y−1 to 1 January of Y+2.
    const QDate today = clock_source::now().date();
    // Guarded, since the picker's callback may come after the field is gone.
    QPointer<QLineEdit> field(m_deliveryDate.edit);
    DayPickerDialog::pickDay(this, today, QDate(today.year() - 1, 1, 1), QDate(today.year() + 2, 1, 1),
                             [field](QDate day) {
                                 if (field)
                                     field->setText(day.toString(dayFormat));
                             });
}

void AddCommandeScreen::openBottomSheetOrderItem()
{
    // One sheet at a time: a sheet already open makes the button do nothing.
    if (BottomSheet::current())
        return;
    QPointer<AddCommandeScreen> self(this);
    openEntrySheet(this, u"item"_s, u"Ajouter un article"_s, u"Exemple: Robe, Complet Veste, Anago"_s,
                   {{u"Nom du modèle"_s, u"Nom requis"_s},
                    {u"Quantité"_s, u"Quantité requise"_s},
                    {u"Prix unitaire"_s, u"Prix unitaire requis"_s}},
                   QString(), [self](const QStringList &texts, const QString &) {
                       if (!self)
                           return;
                       // Converted as the rows then show them: a quantity that is not a whole number counts 1, a
                       // price that is not a number 0.
                       self->m_items.append({texts.at(0).trimmed(), readQuantity(texts.at(1)),
                                             decimal::readOrZero(texts.at(2).trimmed())});
                       self->calculateTotal();
                   });
    // The sheet just opened is the current one. Fields 1 and 2, the quantity and the unit price,
    // get the numeric input hint; the model name keeps the default.
    if (BottomSheet *sheet = BottomSheet::current()) {
        for (int i = 1; i < 3; ++i) {
            if (auto *edit = sheet->findChild<QLineEdit *>(u"item"_s + QString::number(i) + u"LineEdit"_s))
                edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
    }
}

void AddCommandeScreen::openBottomSheet()
{
    // As with the items, nothing opens while another sheet is open.
    if (BottomSheet::current())
        return;
    QPointer<AddCommandeScreen> self(this);
    openEntrySheet(this, u"cost"_s, u"Ajouter un coût associé"_s, QString(),
                   {{u"Type (Broderie/Boutons/Autres)"_s, u"Type requis"_s}, {u"Montant"_s, u"Montant requis"_s}},
                   u"Description"_s, [self](const QStringList &texts, const QString &description) {
                       if (!self)
                           return;
                       // The indices follow the sheet's fields: 0 is the type, 1 the amount. Costs
                       // are only rendered; calculateTotal and m_total count the items alone.
                       self->m_costs.append(
                           {texts.at(0).trimmed(), decimal::readOrZero(texts.at(1).trimmed()), description.trimmed()});
                       self->renderCosts();
                   });
    if (BottomSheet *sheet = BottomSheet::current()) {
        // Only field 1, the amount, takes the numeric hint.
        if (auto *edit = sheet->findChild<QLineEdit *>(u"cost1LineEdit"_s))
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
}

void AddCommandeScreen::calculateTotal()
{
    double total = 0;
    // For example, items of 2 × 1500 and 1 × 3000 give a total of 6000.
    for (const Item &item : std::as_const(m_items))
        total += item.quantity * item.unitPrice;
    m_total = total;
    m_totalLabel->setText(u"Total estimé : "_s + decimal::toWire(m_total) + u" FCFA"_s);
    // Rebuilding the item rows here means every caller that changes m_items only needs to call
    // calculateTotal.
    renderItems();
}

void AddCommandeScreen::renderItems()
{
    // Takes the first entry until the layout is empty, deleting both each row widget and its
    // layout item.
    while (QLayoutItem *entry = m_itemRows->takeAt(0)) {
        delete entry->widget();
        delete entry;
    }
    QWidget *parent = m_itemRows->parentWidget();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        QWidget *row = listRow(
            item.name, u"Qté: "_s + QString::number(item.quantity) + u", PU: "_s + decimal::toWire(item.unitPrice),
            u"itemRow"_s, parent);
        auto *remove = new QToolButton(row);
        remove->setObjectName(u"removeItemToolButton"_s);
        remove->setIcon(icons::icon(icons::deleteForever, colours::red));
        remove->setIconSize(QSize(22, 22));
        remove->setToolTip(u"Supprimer"_s);
        remove->setAccessibleName(u"Supprimer"_s);
        remove->setAccessibleDescription(item.name);
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        row->layout()->addWidget(remove);
        // The row's index is captured, and the bound check drops a click whose index no longer
        // exists.
        connect(remove, &QToolButton::clicked, this, [this, i] {
            if (i >= m_items.size())
                return;
            m_items.removeAt(i);
            // Later: the button pressed goes with its row.
            QMetaObject::invokeMethod(this, &AddCommandeScreen::calculateTotal, Qt::QueuedConnection);
        });
        m_itemRows->addWidget(row);
    }
}

void AddCommandeScreen::renderCosts()
{
    while (QLayoutItem *entry = m_costRows->takeAt(0)) {
        delete entry->widget();
        delete entry;
    }
    QWidget *parent = m_costRows->parentWidget();
    for (const Cost &cost : std::as_const(m_costs)) {
        QWidget *row = listRow(cost.type, cost.description, u"costRow"_s, parent);
        QLabel *amount = labels::text(decimal::toWire(cost.amount) + u" FCFA"_s, 14, QFont::DemiBold, shades::grey800,
                                      row, u"costRowAmountLabel"_s);
        row->layout()->addWidget(amount);
        m_costRows->addWidget(row);
    }
}

// The date and the advance are checked every time, so both messages can show at once. The advance
// must be present and read as a number: an empty text gives "requis", "abc" gives "Montant
// invalide". The client and the items are checked later, in save.
bool AddCommandeScreen::validateForm()
{
    const bool dated = !m_deliveryDate.edit->text().isEmpty();
    m_deliveryDate.setError(dated ? std::nullopt : std::optional<QString>(u"Date de livraison prévu requise"_s));
    const QString advance = m_advance.edit->text();
    std::optional<QString> advanceProblem;
    if (advance.isEmpty())
        advanceProblem = u"Montant avancé requis"_s;
    else if (!decimal::read(advance))
        advanceProblem = u"Montant invalide"_s;
    m_advance.setError(advanceProblem);
    return dated && !advanceProblem;
}

void AddCommandeScreen::save()
{
    // One order at a time: the button is away while a save runs.
    if (m_save.isBusy())
        return;
    // The field errors come first; the client and the items are then reported one at a time, in a
    // snack bar.
    if (!validateForm())
        return;
    if (m_customerId == 0) {
        constants::snackBarMethod(this, u"Veuillez sélectionner un client."_s);
        return;
    }
    if (m_items.isEmpty()) {
        constants::snackBarMethod(this, u"Veuillez ajouter au moins un article."_s);
        return;
    }
    saveCommande();
}

QCoro::Task<void> AddCommandeScreen::saveCommande()
{
    // Everything sent is read now: the answers may come after the form was emptied, or the tab left.
    const int customerId = m_customerId;
    // The date text is sent as typed, in dayFormat.
    const QString deadline = m_deliveryDate.edit->text();
    const QString priority = complexityCode(m_complexity->currentText());
    const double total = m_total;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const Item &item : std::as_const(m_items))
        items.push_back(order_service::orderItem(item.name, item.quantity, item.unitPrice));
    nlohmann::ordered_json costs = nlohmann::ordered_json::array();
    for (const Cost &cost : std::as_const(m_costs))
        costs.push_back(order_service::orderCost(cost.type, cost.amount, cost.description));
    const QString note = m_description->toPlainText();
    // The advance already passed validateForm; 0 is only the fallback should it fail to read.
    const double advance = decimal::read(m_advance.edit->text()).value_or(0);

    // A success keeps the form busy until the advance is recorded.
    Outcome outcome(
        this,
        {.reload = {reloads::orders}, .failed = [this] { m_save.setBusy(false); }, .done = [this] { resetForm(); }});
    m_save.setBusy(true);
    const ApiResponse<Order> response
        = co_await order_service::addOrder(customerId, deadline, priority, total, items, costs, note);
    // A response that does not land stops here; the failed callback has already lifted the busy
    // state.
    if (!co_await outcome.land(response))
        co_return;

    // Without data or an id in the answer, no advance is recorded.
    const std::optional<int> orderId = response.data ? response.data->id : std::nullopt;
    if (advance != 0 && orderId) {
        // An advance equal to the total, such as 6000 on a total of 6000, marks the order as paid
        // in full.
        const QString noteText = total == advance ? u"Commande payée en totalité"_s : u"Avance sur commande"_s;
        // Dated the day it is sent.
        const QString today = clock_source::now().date().toString(dayFormat);
        // Both lists: the new order's file then knows its sale and offers no second collection.
        // The form may be gone by now: the advance then lands for the application alone.
        Outcome advanceOutcome(
            outcome.senderThere() ? this : nullptr,
            {.reload = {reloads::orders, reloads::transactions}, .done = [this] { m_advance.edit->clear(); }});
        const ApiResponse<Transaction> sale
            = co_await transaction_service::addTransaction(u"Order"_s, *orderId, u"income"_s, u"sale"_s, total, 0.0,
                                                           advance, u"Espèce"_s, today, std::nullopt, noteText);
        // The outcome of the sale does not change what happens next: either way, the busy state is
        // lifted below.
        co_await advanceOutcome.land(sale);
    }
    // Lifted only if the screen still exists.
    if (outcome.senderThere())
        m_save.setBusy(false);
}

// Empties everything the order took, except the advance field, which the advance's outcome clears.
// renderCosts rebuilds the empty cost list, and calculateTotal resets the total and rebuilds the
// empty item list.
void AddCommandeScreen::resetForm()
{
    m_customerId = 0;
    m_client->clear();
    m_complexity->setCurrentText(u"Moyen"_s);
    m_deliveryDate.edit->clear();
    m_items.clear();
    m_costs.clear();
    m_description->clear();
    renderCosts();
    calculateTotal();
}
