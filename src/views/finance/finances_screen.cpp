/*
 * Shows the transactions of a chosen period, or of all time, under a filter, with balance,
 * received, spent and pending figures. The body follows the transaction provider and gets its
 * content from `buildContent` for each transaction list; that function computes the ledger, builds
 * the widgets, keeps pointers to the ones that change and calls `rebuild`. `rebuild` derives the
 * listing from the ledger, the filter and the period, and updates every label, the model and the
 * choice between list and empty state. The filter chips, period buttons and empty-state buttons
 * only change `m_filter` or `m_period` and call `rebuild`. The add button opens a bottom sheet
 * whose options push the entry screens onto the navigator.
 */
#include "views/finance/finances_screen.h"

#include "providers/transaction_provider.h"
#include "support/clock.h"
#include "support/money_text.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/commande/status_filter_bar.h"
#include "views/finance/activity_report.h"
#include "views/finance/add_purchase.h"
#include "views/finance/add_transaction_screen.h"
#include "views/finance/finance_page.h"
#include "views/finance/transaction_details_screen.h"
#include "views/finance/transaction_list_model.h"
#include "views/finance/transaction_tile_delegate.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/card.h"
#include "views/widgets/card_list.h"
#include "views/widgets/chip.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;
namespace figures = transaction_figures;

namespace {

const QColor paleIndigo = QColor::fromRgba(0xFFE8EAF6); // indigo 50

// A rounded tint behind the widgets it holds, painted as a card: a style sheet on it would style every one of them
// through the style sheet machinery at each visit of the tab.
Card *tint(const QColor &colour, qreal radius, QWidget *parent)
{
    // No shadow, so the tint reads as a flat background behind its widgets.
    CardStyle style;
    style.background = colour;
    style.radius = radius;
    style.shadow = CardStyle::Shadow::None;
    return new Card(style, parent);
}

QToolButton *actionButton(QWidget *parent, char16_t icon, const QString &name, const QString &objectName)
{
    return finance_page::iconButton(parent, icon, colours::indigo, name, objectName);
}

// An icon of 0 means a text-only button.
QPushButton *textButton(QWidget *parent, const QString &label, const QString &objectName, const QColor &colour,
                        char16_t icon = 0)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    if (icon)
        button->setIcon(icons::icon(icon, colour));
    button->setStyleSheet(
        u"QPushButton { color: %1; border: none; padding: 6px 10px; font-weight: 600; }"_s.arg(colour.name()));
    return button;
}

// The option of the entry sheet: a round icon in its colour, the title on at most two lines, a forward arrow.
QPushButton *sheetOption(const QString &title, const QString &objectName, const QColor &colour, char16_t icon)
{
    // Made without a parent; the sheet's body layout takes it when it is added there.
    auto *option = new QPushButton();
    option->setObjectName(objectName);
    option->setAccessibleName(title);
    option->setCursor(Qt::PointingHandCursor);
    option->setMinimumHeight(64);
    option->setStyleSheet(
        theme::sheet(u"QPushButton#%1 { background: white; border: 1px solid @grey200; border-radius: 12px; }"
                     u"QPushButton#%1:focus { border: 2px solid @indigo; }"_s)
            .arg(objectName));
    auto *row = new QHBoxLayout(option);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(12);
    auto *badge = new IconBadge(icon, 22, colour, shades::withOpacity(colour, 0.12), 42);
    // The inner widgets let clicks through, so a press anywhere on the option reaches the button.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(badge);
    auto *label = new QLabel(title);
    label->setWordWrap(true);
    // Two lines of text plus 4 px, so a longer title is cut rather than growing the option.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 4);
    label->setStyleSheet(theme::sheet(u"font-weight: 600; font-size: 14px; color: @grey900;"_s));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    QLabel *arrow = icons::iconLabel(icons::arrowForwardIos, shades::grey500, 16);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(arrow);
    return option;
}

} // namespace

// The screen opens on the all filter and on today alone, not on all time.
FinancesScreen::FinancesScreen(QWidget *parent)
    : QWidget(parent), m_filter(figures::allFilter), m_model(new TransactionListModel(this))
{
    setObjectName(u"financesScreen"_s);
    m_period.start = today();
    m_period.end = m_period.start;

    AppBar *bar = finance_page::build(this, u"Finances"_s, QFont::Bold, shades::black87);
    QToolButton *add = actionButton(bar, icons::addCircleOutline, u"Ajouter"_s, u"addToolButton"_s);
    connect(add, &QToolButton::clicked, this, &FinancesScreen::openBottomSheet);
    QToolButton *reload = page_frame::refreshButton(bar);
    // Only asks the provider to reload; the body rebuilds when the provider delivers the new list.
    connect(reload, &QToolButton::clicked, this, [] { transactionProvider().getAllTransactions(); });
    QToolButton *range = actionButton(bar, icons::dateRange, u"Choisir la période"_s, u"dateRangeToolButton"_s);
    connect(range, &QToolButton::clicked, this, &FinancesScreen::pickDateRange);
    QToolButton *report = actionButton(bar, icons::barChart, u"Bilan d'activité"_s, u"activityReportToolButton"_s);
    connect(report, &QToolButton::clicked, this, [this] { push(new ActivityReportView()); });
    // The bar shows its actions in this order.
    for (QToolButton *action : {add, reload, range, report})
        bar->addActionWidget(action);

    // Made in the screen after its bar, as Tab goes (placed in another parent afterwards, it would be styled again).
    m_body = new AsyncValueView(AsyncValueView::Style::standard(), this);
    m_body->setObjectName(u"transactionsAsyncValueView"_s);
    // `finance_page::build` made a `QVBoxLayout` on this screen, which is what the cast relies on.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_body, 1);
    m_body->follow(transactionProvider(),
                   [this](const QList<Transaction> &transactions) { return buildContent(transactions); });
}

FinancesScreen::~FinancesScreen() = default;

QDate FinancesScreen::today() const
{
    return clock_source::now().date();
}

QWidget *FinancesScreen::buildContent(const QList<Transaction> &transactions)
{
    // Kept in a member because `rebuild` lists from it again each time the filter or the period
    // changes, without waiting for the provider.
    m_ledger = figures::Ledger::of(transactions);
    // Every widget made where it is shown: a tree placed in another parent is styled again, every widget of it.
    auto *content = new QWidget(m_body);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildDateControlBar(content));

    auto *cards = new QHBoxLayout();
    cards->setContentsMargins(16, 0, 16, 0);
    cards->setSpacing(8);
    QLabel *balance = nullptr;
    QLabel *received = nullptr;
    QLabel *receivedCaption = nullptr;
    QLabel *spent = nullptr;
    QLabel *spentCaption = nullptr;
    QLabel *balanceCaption = nullptr;
    // The balance caption never changes, so it is set once here; the other two captions are set by
    // `rebuild` as they depend on the period.
    cards->addWidget(buildStatCard(content, u"balance"_s, colours::indigo, &balance, &balanceCaption));
    balanceCaption->setText(u"Solde"_s);
    cards->addWidget(buildStatCard(content, u"received"_s, colours::green, &received, &receivedCaption));
    cards->addWidget(buildStatCard(content, u"spent"_s, colours::red, &spent, &spentCaption));
    column->addLayout(cards);
    // Locals are filled first and stored afterwards, since `buildStatCard` hands its labels back
    // through pointers to them.
    m_balance = balance;
    m_received = received;
    m_receivedCaption = receivedCaption;
    m_spent = spent;
    m_spentCaption = spentCaption;

    Card *strip = tint(shades::withOpacity(colours::orange, 0.12), 10, content);
    strip->setObjectName(u"pendingStripWidget"_s);
    strip->setPadding(QMargins(12, 8, 12, 8));
    auto *stripRow = new QHBoxLayout();
    // The spacing a row laid out on the strip itself would have (one inside the card's box has the box's none).
    stripRow->setSpacing(strip->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, strip));
    strip->body()->addLayout(stripRow);
    QLabel *clock = icons::iconLabel(icons::schedule, colours::orange, 18, strip);
    stripRow->addWidget(clock);
    auto *pending = new QLabel(strip);
    pending->setObjectName(u"pendingLabel"_s);
    labels::setLook(pending, 0, QFont::DemiBold, shades::orange800);
    stripRow->addWidget(pending, 1);
    auto *stripHolder = new QHBoxLayout();
    stripHolder->setContentsMargins(16, 0, 16, 0);
    stripHolder->addWidget(strip);
    column->addLayout(stripHolder);
    m_pendingStrip = strip;
    m_pendingLabel = pending;

    auto *chipsRow = new QHBoxLayout();
    chipsRow->setContentsMargins(8, 0, 16, 0);
    auto *chips
        = new StatusFilterBar({figures::allFilter, figures::incomeFilter, figures::expenseFilter},
                              {u"allFilterButton"_s, u"incomeFilterButton"_s, u"expenseFilterButton"_s}, content);
    chips->setCheckColour(colours::white);
    chips->setSelected(m_filter);
    connect(chips, &StatusFilterBar::selectedChanged, this, &FinancesScreen::selectFilter);
    chipsRow->addWidget(chips, 1);
    QPushButton *todayButton
        = textButton(content, u"Aujourd'hui"_s, u"todayPushButton"_s, colours::indigo, icons::today);
    connect(todayButton, &QPushButton::clicked, this, &FinancesScreen::resetToToday);
    chipsRow->addWidget(todayButton);
    column->addLayout(chipsRow);
    m_chips = chips;
    m_todayButton = todayButton;

    auto *shown = new QStackedWidget(content);
    shown->setObjectName(u"transactionsStackedWidget"_s);
    QListView *list = card_list::make(u"transactionsListView"_s, u"Transactions"_s, shown);
    // The page shows through between the tiles; a style sheet of the list's own would style it and its bars anew
    // at every visit of the tab.
    QPalette clear = list->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    list->setPalette(clear);
    list->viewport()->setAutoFillBackground(false);
    list->setItemDelegate(new TransactionTileDelegate(list));
    list->setModel(m_model);
    // A tap hands over the index, and `openTransaction` reads the id of the tile at that row.
    card_list::openOnTap(list, this, [this](const QModelIndex &index) { openTransaction(index); });
    shown->addWidget(list);
    QWidget *empty = buildEmptyState(shown);
    shown->addWidget(empty);
    column->addWidget(shown, 1);
    m_shown = shown;
    m_list = list;
    m_empty = empty;

    // Fills every widget just built from the ledger, the filter and the period before the content
    // is shown.
    rebuild();
    return content;
}

QWidget *FinancesScreen::buildDateControlBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"dateControlBar"_s);
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, colours::white);
    bar->setPalette(white);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    auto *periodButton = new QPushButton(bar);
    periodButton->setObjectName(u"periodPushButton"_s);
    periodButton->setCursor(Qt::PointingHandCursor);
    // While all time is shown the period is not in use, so a press on its button does nothing.
    connect(periodButton, &QPushButton::clicked, this, [this] {
        if (!m_period.all)
            pickDateRange();
    });
    row->addWidget(periodButton);
    row->addStretch(1);
    auto *toggle = new QPushButton(bar);
    toggle->setObjectName(u"showAllPushButton"_s);
    toggle->setCursor(Qt::PointingHandCursor);
    connect(toggle, &QPushButton::clicked, this, &FinancesScreen::toggleShowAll);
    row->addWidget(toggle);
    m_periodButton = periodButton;
    m_showAllButton = toggle;
    return bar;
}

// `value` and `caption` receive the labels made here, for the caller to keep and fill.
QWidget *FinancesScreen::buildStatCard(QWidget *parent, const QString &objectName, const QColor &colour, QLabel **value,
                                       QLabel **caption)
{
    Card *card = tint(shades::withOpacity(colour, 0.08), 12, parent);
    card->setObjectName(objectName + u"CardWidget"_s);
    card->setPadding(10);
    QVBoxLayout *column = card->body();
    column->setSpacing(2);
    *value = new QLabel(card);
    (*value)->setObjectName(objectName + u"ValueLabel"_s);
    labels::setLook(*value, 14, QFont::Bold, colour);
    (*value)->setWordWrap(true);
    column->addWidget(*value);
    *caption = new QLabel(card);
    (*caption)->setObjectName(objectName + u"CaptionLabel"_s);
    labels::setLook(*caption, 11, QFont::Normal, shades::grey600);
    column->addWidget(*caption);
    return card;
}

QWidget *FinancesScreen::buildEmptyState(QWidget *parent)
{
    auto *empty = new QWidget(parent);
    empty->setObjectName(u"transactionsEmptyWidget"_s);
    auto *column = new QVBoxLayout(empty);
    column->addStretch(1);
    column->addWidget(icons::iconLabel(icons::receiptLong, shades::grey300, 72, empty), 0, Qt::AlignHCenter);
    auto *title = new QLabel(u"Aucune transaction trouvée"_s, empty);
    title->setObjectName(u"emptyTitleLabel"_s);
    title->setAlignment(Qt::AlignCenter);
    labels::setLook(title, 16, QFont::DemiBold, shades::grey700);
    column->addWidget(title);
    auto *subtitle = new QLabel(empty);
    subtitle->setObjectName(u"emptySubtitleLabel"_s);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    labels::setTextColour(subtitle, shades::grey500);
    column->addWidget(subtitle);
    QPushButton *showAll
        = textButton(empty, u"Voir toutes les transactions"_s, u"showAllTransactionsPushButton"_s, colours::indigo);
    // Shows all time and keeps the stored dates, so "Par période" later returns to the same
    // period.
    connect(showAll, &QPushButton::clicked, this, [this] {
        m_period.all = true;
        rebuild();
    });
    column->addWidget(showAll, 0, Qt::AlignHCenter);
    QPushButton *change = textButton(empty, u"Changer la période"_s, u"changePeriodPushButton"_s, colours::indigo);
    connect(change, &QPushButton::clicked, this, &FinancesScreen::pickDateRange);
    column->addWidget(change, 0, Qt::AlignHCenter);
    column->addStretch(2);
    m_emptySubtitle = subtitle;
    m_showAllTransactions = showAll;
    return empty;
}

void FinancesScreen::rebuild()
{
    // `m_shown` is only set by `buildContent`, so before the first content arrives there are no
    // widgets and no ledger to read.
    if (!m_shown)
        return;
    const QDate now = today();
    figures::Listing listing = figures::listed(*m_ledger, m_filter, m_period);
    const figures::Totals &totals = listing.totals;
    // Read now because the rows are moved into the model further down.
    const bool nothingListed = listing.rows.empty();

    const QString label = m_period.label(now);
    m_periodButton->setText(label);
    m_periodButton->setAccessibleName(label);
    // Grey while all time is shown, indigo while a period applies.
    const QColor periodColour = m_period.all ? colours::grey : colours::indigo;
    m_periodButton->setIcon(icons::icon(icons::calendarToday, periodColour));
    m_periodButton->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: none; border-radius: 8px; padding: 6px 10px;"
        u" font-weight: 600; }"_s.arg(periodColour.name(), m_period.all ? shades::grey100.name() : paleIndigo.name()));
    const QString toggleText = m_period.all ? u"Par période"_s : u"Tout voir"_s;
    m_showAllButton->setText(toggleText);
    m_showAllButton->setAccessibleName(toggleText);
    m_showAllButton->setIcon(m_period.all ? icons::icon(icons::filterAltOff, colours::white)
                                          : icons::icon(icons::allInclusive, shades::grey700));
    m_showAllButton->setStyleSheet(theme::sheet(
        m_period.all ? u"QPushButton { color: white; background: @indigo; border: none; border-radius: 8px;"
                       u" padding: 6px 10px; font-weight: 600; }"_s
                     : u"QPushButton { color: @grey700; background: @grey100; border: none; border-radius: 8px;"
                       u" padding: 6px 10px; font-weight: 600; }"_s));

    m_balance->setText(money_text::wholeFcfa(totals.balance()));
    m_received->setText(money_text::wholeFcfa(totals.received));
    // With all time shown the captions say the figures are totals.
    m_receivedCaption->setText(m_period.all ? u"Encaissé (total)"_s : u"Encaissé"_s);
    m_spent->setText(money_text::wholeFcfa(totals.spent));
    m_spentCaption->setText(m_period.all ? u"Dépensé (total)"_s : u"Dépensé"_s);

    m_pendingLabel->setText(u"En attente d'encaissement : "_s + money_text::wholeUnits(totals.toCollect) + u" FCFA"_s);
    // Shown only for a positive amount to collect and a chosen period; all time never shows it.
    m_pendingStrip->setVisible(totals.toCollect > 0 && !m_period.all);

    m_chips->setSelected(m_filter);
    // Shown only when a period other than today alone is chosen, as it would change nothing
    // otherwise.
    m_todayButton->setVisible(!m_period.all && !m_period.isToday(now));

    // The model gets the ledger, the listed rows and the period; the rows are moved, so
    // `listing.rows` is empty after this line.
    m_model->setListing(m_ledger, std::move(listing.rows), m_period);
    if (nothingListed) {
        m_emptySubtitle->setText(m_period.all ? u"Aucune transaction enregistrée"_s
                                              : u"Aucune transaction ni versement sur cette période"_s);
        // The show-all button is offered only when a period hides other transactions.
        m_showAllTransactions->setVisible(!m_period.all);
        m_shown->setCurrentWidget(m_empty);
    } else {
        m_shown->setCurrentWidget(m_list);
    }
}

void FinancesScreen::selectFilter(const QString &label)
{
    m_filter = label;
    rebuild();
}

void FinancesScreen::toggleShowAll()
{
    // The dates are kept, so toggling back shows the same period again.
    m_period.all = !m_period.all;
    rebuild();
}

void FinancesScreen::pickDateRange()
{
    const int year = today().year();
    QPointer<FinancesScreen> self(this);
    // For a current year Y, the range runs from 1 January of Y−2 to 1 January of Y+1, starting
    // from the stored period.
    DayPickerDialog::pickRange(this, m_period.start, m_period.end, QDate(year - 2, 1, 1), QDate(year + 1, 1, 1),
                               [self](QDate start, QDate end) {
                                   if (!self)
                                       return;
                                   self->m_period.start = start;
                                   self->m_period.end = end;
                                   // Picking a range always leaves all-time mode, including when
                                   // it is started from the empty state.
                                   self->m_period.all = false;
                                   self->rebuild();
                               });
}

void FinancesScreen::resetToToday()
{
    m_period.start = today();
    m_period.end = m_period.start;
    m_period.all = false;
    rebuild();
}

void FinancesScreen::openBottomSheet()
{
    // A second press while a sheet is held opens no other one.
    if (m_sheet)
        return;
    // The sheet covers the whole page the tab is on, its bottom bar included.
    QWidget *host = this;
    // Climbs to the widget directly under the navigator, or to the top widget when there is no
    // navigator.
    while (host->parentWidget() && !qobject_cast<Navigator *>(host->parentWidget()))
        host = host->parentWidget();
    auto *sheet = new BottomSheet(host, BottomSheet::Sizing{0.5, 0.4, 0.7});
    sheet->setVeil(shades::black54);
    sheet->setAccessibleName(u"Nouvelle transaction"_s);
    struct Option
    {
        QString title;
        QString objectName;
        QColor colour;
        char16_t icon;
        std::function<QWidget *()> opens;
    };
    // The sales option's title differs from the title it passes; the passed title alone sets the
    // entry screen's mode through its `modeOf`.
    const Option options[] = {
        {u"Payer un salaire"_s, u"salaryOptionPushButton"_s, colours::red, icons::arrowUpward,
         [] { return new AddTransactionScreen(u"Payer un salaire"_s); }},
        {u"Encaissement prestation de service"_s, u"saleOptionPushButton"_s, colours::green, icons::arrowDownward,
         [] { return new AddTransactionScreen(u"Encaisser une commande"_s); }},
        {u"Sortie de fond"_s, u"refundOptionPushButton"_s, colours::red, icons::arrowUpward,
         [] { return new AddTransactionScreen(u"Remboursement client"_s); }},
        {u"Achat fourniture/service"_s, u"purchaseOptionPushButton"_s, colours::red, icons::shoppingCart,
         [] { return new AddPurchaseScreen(); }},
    };
    for (const Option &option : options) {
        QPushButton *button = sheetOption(option.title, option.objectName, option.colour, option.icon);
        // Each press calls `opens` again, so every press pushes a new screen.
        connect(button, &QPushButton::clicked, this, [this, opens = option.opens] { push(opens()); });
        sheet->body()->addWidget(button);
    }
    sheet->body()->addStretch(1);
    m_sheet = sheet;
    sheet->open();
}

void FinancesScreen::openTransaction(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The tile's id lets the details screen fetch the transaction itself.
    push(new TransactionDetailsScreen(m_model->tileAt(index.row()).id));
}

void FinancesScreen::push(QWidget *page)
{
    // Without a navigator the page is deleted, as nothing else takes ownership of it.
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(page);
    else
        page->deleteLater();
}
