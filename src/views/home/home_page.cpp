/*
 * Runs the home screen: a white app bar (menu, title, refresh, account avatar) above a stacked
 * body that shows a spinner, an order error view, a transaction error label or the dashboard, each
 * made the first time it is needed. render() runs on every change of the user, order or
 * transaction provider. It picks which page the body shows from the provider states, and builds
 * the dashboard content through dashboard_text::make only once both lists have loaded without
 * error. The side drawer is built on its first opening. Its entries, in the order of
 * drawerEntries(), either switch tabs through the ChangeTab callback or push a screen on the
 * Navigator.
 */
#include "views/home/home_page.h"

#include "providers/order_provider.h"
#include "providers/transaction_provider.h"
#include "support/clock.h"
#include "views/auth/session.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/commande/commande_details.h"
#include "views/employee/employees_screen.h"
#include "views/home/catalogue/catalogues.h"
#include "views/home/compte.h"
#include "views/home/dashboard_blocks.h"
#include "views/product/product_categorie.h"
#include "views/product/products.h"
#include "views/widgets/avatar.h"
#include "views/widgets/chip.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/pressable.h"
#include "views/widgets/progress_spinner.h"
#include "views/widgets/window_hold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Window colour of the home screen's palette, applied in the constructor together with
// setAutoFillBackground so the area behind the bar and body is filled.
const QColor pageBackground = QColor::fromRgba(0xFFF4F6FA);

using labels::fontOf;
using labels::setTextColour;

// A plain white surface (the app bar, the drawer's panel).
class Surface : public QWidget
{
public:
    // The colour is fixed at construction; nothing changes it afterwards.
    explicit Surface(const QColor &colour, QWidget *parent = nullptr) : QWidget(parent), m_colour(colour) { }

protected:
    // No antialiasing is needed: the whole rectangle is filled flat.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_colour);
    }
    // A click on the surface itself stays there (the drawer closes on clicks that reach its scrim).
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    QColor m_colour;
};

// One drawer row: the glyph drawn at its left, the visible and accessible label, and the object
// name given to the button built from it.
struct DrawerEntry
{
    char16_t icon;
    QString label;
    QString objectName;
};

// The position of each entry is the index that selectDrawerEntry switches on and that
// m_selectedIndex stores, so reordering this list changes what each row does. Built once and
// shared by the drawer and drawerLabels().
const QList<DrawerEntry> &drawerEntries()
{
    static const QList<DrawerEntry> entries = {
        {icons::badge, u"Employés"_s, u"employeesDrawerButton"_s},
        {icons::people, u"Clients"_s, u"customersDrawerButton"_s},
        {icons::inventory2, u"Commandes"_s, u"ordersDrawerButton"_s},
        {icons::accountBalanceWallet, u"Finances"_s, u"financesDrawerButton"_s},
        {icons::collectionsBookmark, u"Catalogue"_s, u"catalogueDrawerButton"_s},
        {icons::inventory, u"Fournitures/Produits"_s, u"productsDrawerButton"_s},
        {icons::category, u"Catégories Produits"_s, u"productCategoriesDrawerButton"_s},
    };
    return entries;
}

// One entry of the drawer: a dense row in a rounded box, indigo and tinted when it is the highlighted one. The
// highlight is the button's checked state, which assistive technologies report.
class DrawerItemButton final : public QAbstractButton
{
public:
    // Checkable plus auto-exclusive among the sibling rows in the same list widget, so checking
    // one row unchecks the previous one; selectDrawerEntry relies on this and never unchecks
    // explicitly.
    DrawerItemButton(const DrawerEntry &entry, QWidget *parent) : QAbstractButton(parent), m_icon(entry.icon)
    {
        setObjectName(entry.objectName);
        setText(entry.label);
        setAccessibleName(entry.label);
        setCheckable(true);
        setAutoExclusive(true);
        pressable::install(this, QAccessible::MenuItem);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Height stays 42 because the vertical size policy is Fixed; the width is only a hint, since
    // the row expands horizontally.
    QSize sizeHint() const override { return QSize(240, 42); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool highlighted = isChecked();
        // Background precedence: pressed wins, then focus or hover, then the checked tint. For
        // example, a highlighted row under the mouse gets indigo at 0.12, an unhighlighted one
        // gets black4, and a pressed row gets indigo at 0.14 either way.
        QColor background = highlighted ? shades::withOpacity(colours::indigo, 0.08) : QColor(Qt::transparent);
        if (isDown())
            background = shades::withOpacity(colours::indigo, 0.14);
        else if (hasFocus() || underMouse())
            background = highlighted ? shades::withOpacity(colours::indigo, 0.12) : shades::black4;
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);

        const QColor iconColour = highlighted ? colours::indigo : shades::grey500;
        painter.setPen(iconColour);
        painter.setFont(icons::font(20));
        // The icon column spans x 16 to 35 over the full height, centred.
        const QRect iconArea(16, 0, 20, height());
        painter.drawText(iconArea, Qt::AlignCenter, icons::glyph(m_icon));
        painter.setPen(highlighted ? colours::indigo : shades::black87);
        const QFont labelFont = fontOf(14, highlighted ? 600 : 400);
        painter.setFont(labelFont);
        // The label starts 20 px after the icon column and keeps 12 px free at the right. At the
        // 240 px hint this gives x = 56 and a width of 240 − 36 − 20 − 12 = 172.
        const QRect textArea(iconArea.right() + 1 + 20, 0, width() - iconArea.right() - 1 - 20 - 12, height());
        const QFontMetrics metrics(labelFont);
        // Elides only when the label is wider than its area, so short labels are drawn unchanged.
        const QString shown = metrics.horizontalAdvance(text()) <= textArea.width()
            ? text()
            : metrics.elidedText(text(), Qt::ElideRight, textArea.width());
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

    // paintEvent reads underMouse(), so entering and leaving must trigger a repaint for the hover
    // tint to appear and clear.
    void enterEvent(QEnterEvent *event) override
    {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    char16_t m_icon;
};

} // namespace

// The side drawer over the home screen: a dimmed scrim and, at the left, the white panel with its header and
// entries. A tap on the scrim or Escape closes it. While it shows, the rest of the window (the tabs included) is out
// of reach, as under a sheet.
class HomeDrawer final : public QWidget
{
public:
    // Builds the panel with its indigo header and a scrolling list of one DrawerItemButton per
    // entry. The drawer starts hidden until open() is called.
    explicit HomeDrawer(QWidget *parent) : QWidget(parent)
    {
        setObjectName(u"homeDrawer"_s);
        m_panel = new Surface(colours::white, this);
        m_panel->setObjectName(u"drawerPanel"_s);
        auto *column = new QVBoxLayout(m_panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto *header = new Surface(colours::indigo, m_panel);
        header->setObjectName(u"drawerHeader"_s);
        auto *headerColumn = new QVBoxLayout(header);
        headerColumn->setContentsMargins(20, 52, 20, 24);
        headerColumn->setSpacing(0);
        headerColumn->addWidget(new IconBadge(icons::contentCut, 22, colours::white,
                                              shades::withOpacity(colours::white, 0.15), 46, -1, header),
                                0, Qt::AlignLeft);
        headerColumn->addSpacing(14);
        auto *title = new QLabel(u"Ourlette"_s, header);
        title->setObjectName(u"drawerTitleLabel"_s);
        title->setFont(fontOf(20, 800, -0.5));
        setTextColour(title, colours::white);
        headerColumn->addWidget(title);
        headerColumn->addSpacing(2);
        auto *subtitle = new QLabel(u"Gestion d'atelier de couture"_s, header);
        subtitle->setObjectName(u"drawerSubtitleLabel"_s);
        subtitle->setFont(fontOf(12, 400));
        setTextColour(subtitle, shades::withOpacity(colours::white, 0.65));
        headerColumn->addWidget(subtitle);
        column->addWidget(header);
        column->addSpacing(8);

        auto *scroll = new QScrollArea(m_panel);
        scroll->setObjectName(u"drawerScrollArea"_s);
        scroll->setAccessibleName(u"Menu"_s);
        theme::setRole(scroll, theme::Role::Page);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The list is created without a parent; setWidget gives it to the scroll area.
        auto *list = new QWidget();
        auto *entries = new QVBoxLayout(list);
        entries->setContentsMargins(10, 0, 10, 8);
        entries->setSpacing(2);
        // Buttons are appended in drawerEntries() order, so m_items.at(i) is the row that
        // selectDrawerEntry(i) acts on.
        for (const DrawerEntry &entry : drawerEntries()) {
            auto *item = new DrawerItemButton(entry, list);
            entries->addWidget(item);
            m_items.append(item);
        }
        entries->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
        hide();
    }

    const QList<QAbstractButton *> &items() const { return m_items; }

    // Covers the parent's whole rectangle, which lays the panel out through resizeEvent, and
    // stacks above its siblings. It then moves focus to the checked row, so keyboard users start
    // on the current entry.
    void open()
    {
        setGeometry(parentWidget()->rect());
        raise();
        show();
        for (QAbstractButton *item : m_items) {
            if (item->isChecked())
                item->setFocus(Qt::PopupFocusReason);
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The panel is at most 304 px wide and always leaves 56 px of scrim to tap. A 400 px width
        // gives 304, 300 gives 244, and anything up to 56 gives 0.
        const int panelWidth = qMin(304, qMax(0, width() - 56));
        m_panel->setGeometry(0, 0, panelWidth, height());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), shades::black54); // the scrim
    }

    void showEvent(QShowEvent *event) override
    {
        // The hold exists exactly while the drawer is shown: it is made on show unless one is
        // already held, and released on hide.
        if (!m_hold)
            m_hold = std::make_unique<WindowHold>(window(), this);
        QWidget::showEvent(event);
    }

    void hideEvent(QHideEvent *event) override
    {
        m_hold.reset();
        QWidget::hideEvent(event);
    }

    void mousePressEvent(QMouseEvent *) override
    {
        // Only the scrim gets here: the panel's own widgets take their clicks.
        hide();
    }

    // Only Escape is taken; any other key goes on to the base handler.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            hide();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QWidget *m_panel;
    QList<QAbstractButton *> m_items;
    std::unique_ptr<WindowHold> m_hold;
};

// The app bar is built before render() runs, because render() sets the letter on m_avatar, which
// buildAppBar creates.
HomeScreen::HomeScreen(ChangeTab onChangeTab, QWidget *parent) : QWidget(parent), m_onChangeTab(std::move(onChangeTab))
{
    setObjectName(u"homeScreen"_s);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, pageBackground);
    setPalette(page);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    // The body shows the dashboard, or in its place the spinner or an error, each made when first shown: with the
    // lists held, a home page shows its dashboard at once.
    auto *body = new QWidget(this);
    // The stacked layout starts empty; showLoading, the error views and buildDashboard each add
    // their page on first use.
    body->setObjectName(u"homeBody"_s);
    m_body = new QStackedLayout(body);
    column->addWidget(body, 1);

    // Watched in this order: the user, the orders, the transactions. Each is read from these pointers from now
    // on: asking the providers again could start a load (after a sign-out, nothing may be sent).
    m_user = &userProvider();
    m_orders = &orderProvider();
    m_transactions = &transactionProvider();
    connect(m_user, &Notifier::changed, this, &HomeScreen::render);
    connect(m_orders, &Notifier::changed, this, &HomeScreen::render);
    connect(m_transactions, &Notifier::changed, this, &HomeScreen::render);
    // The first render picks a page from the providers' current states, so the body is not left
    // empty until the next change.
    render();
}

HomeScreen::~HomeScreen() = default;

// Falls back to "Gestionnaire" when the state holds no value, holds an empty user, or the user has
// no name.
QString HomeScreen::displayName(const UserState &state)
{
    if (const std::optional<User> *user = state.value(); user && user->has_value() && (*user)->name)
        return *(*user)->name;
    return u"Gestionnaire"_s;
}

// Same labels and order as the drawer rows, computed once.
const QStringList &HomeScreen::drawerLabels()
{
    static const QStringList labels = [] {
        QStringList all;
        for (const DrawerEntry &entry : drawerEntries())
            all.append(entry.label);
        return all;
    }();
    return labels;
}

QWidget *HomeScreen::buildAppBar()
{
    auto *bar = new Surface(colours::white, this);
    bar->setObjectName(u"homeAppBar"_s);
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 10, 0);
    row->setSpacing(0);

    auto *menu = new QToolButton(bar);
    menu->setObjectName(u"menuToolButton"_s);
    theme::setRole(menu, theme::Role::Icon);
    menu->setIcon(icons::icon(icons::menu, colours::onSurface));
    menu->setIconSize(QSize(24, 24));
    menu->setToolTip(u"Menu"_s);
    menu->setAccessibleName(u"Menu"_s);
    menu->setCursor(Qt::PointingHandCursor);
    connect(menu, &QToolButton::clicked, this, &HomeScreen::openDrawer);
    row->addWidget(menu);
    row->addSpacing(4);

    auto *title = new QLabel(u"Ourlette"_s, bar);
    title->setObjectName(u"homeTitleLabel"_s);
    title->setFont(fontOf(20, 800, -0.5));
    setTextColour(title, colours::indigo);
    row->addWidget(title);
    row->addStretch(1);

    auto *refresh = page_frame::refreshButton(bar, 22);
    connect(refresh, &QToolButton::clicked, this, &HomeScreen::refresh);
    row->addWidget(refresh);
    row->addSpacing(4);

    AvatarStyle style;
    style.radius = 17;
    style.fill = shades::withOpacity(colours::indigo, 0.12);
    style.letter = colours::indigo;
    style.pixelSize = 13;
    m_avatar = new AvatarButton(style, bar);
    m_avatar->setObjectName(u"accountAvatarButton"_s);
    m_avatar->setToolTip(u"Mon compte"_s);
    m_avatar->setAccessibleName(u"Mon compte"_s);
    // The account screen opens only when a Navigator is found above this widget; otherwise the tap
    // does nothing.
    connect(m_avatar, &QAbstractButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->push(new CompteScreen());
    });
    row->addWidget(m_avatar);
    return bar;
}

// The spinner page is made once and reused on every later loading state.
void HomeScreen::showLoading()
{
    if (!m_loading) {
        m_loading = new QWidget(m_body->parentWidget());
        auto *centred = new QVBoxLayout(m_loading);
        auto *spinner = new ProgressSpinner(colours::indigo, m_loading);
        spinner->setObjectName(u"homeProgressSpinner"_s);
        centred->addWidget(spinner, 0, Qt::AlignCenter);
        m_body->addWidget(m_loading);
    }
    m_body->setCurrentWidget(m_loading);
}

// Plain text format keeps any markup in the error message from being interpreted; the label is
// made once and its text replaced on each call.
void HomeScreen::showTransactionError(const QString &text)
{
    if (!m_transactionError) {
        m_transactionError = new QLabel(m_body->parentWidget());
        m_transactionError->setObjectName(u"transactionErrorLabel"_s);
        m_transactionError->setAlignment(Qt::AlignCenter);
        m_transactionError->setWordWrap(true);
        m_transactionError->setTextFormat(Qt::PlainText);
        m_transactionError->setMargin(16);
        m_body->addWidget(m_transactionError);
    }
    m_transactionError->setText(text);
    m_body->setCurrentWidget(m_transactionError);
}

// buildErrorView sets both m_orderError and m_orderErrorText, so after the first call only the
// text changes.
void HomeScreen::showOrderError(const QString &text)
{
    if (!m_orderError)
        m_body->addWidget(buildErrorView());
    m_orderErrorText->setText(text);
    m_body->setCurrentWidget(m_orderError);
}

// Called only by showOrderError, once. It parents the view to the body widget, where it is shown.
QWidget *HomeScreen::buildErrorView()
{
    m_orderError = new QWidget(m_body->parentWidget());
    m_orderError->setObjectName(u"ordersErrorView"_s);
    auto *column = new QVBoxLayout(m_orderError);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new IconBadge(icons::wifiOff, 52, shades::grey400, Qt::transparent, 52, 0, m_orderError), 0,
                      Qt::AlignHCenter);
    column->addSpacing(12);
    m_orderErrorText = new QLabel(m_orderError);
    m_orderErrorText->setObjectName(u"ordersErrorLabel"_s);
    m_orderErrorText->setAlignment(Qt::AlignCenter);
    m_orderErrorText->setWordWrap(true);
    m_orderErrorText->setTextFormat(Qt::PlainText);
    setTextColour(m_orderErrorText, shades::grey600);
    column->addWidget(m_orderErrorText);
    column->addSpacing(12);
    m_reconnect = new QPushButton(u"Se reconnecter"_s, m_orderError);
    m_reconnect->setObjectName(u"reconnectPushButton"_s);
    m_reconnect->setAccessibleName(u"Se reconnecter"_s);
    theme::setRole(m_reconnect, theme::Role::Text);
    m_reconnect->setIcon(icons::icon(icons::logout, colours::indigo));
    m_reconnect->setCursor(Qt::PointingHandCursor);
    setTextColour(m_reconnect, colours::indigo);
    // The coroutine's returned task is not kept; reconnect()'s own m_reconnecting flag stops a
    // second run while one is in flight.
    connect(m_reconnect, &QPushButton::clicked, this, [this] { reconnect(); });
    column->addWidget(m_reconnect, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return m_orderError;
}

// m_selectedIndex must be a valid row index (0 to 6 here), since the first opening checks
// items.at(m_selectedIndex).
void HomeScreen::buildDrawer()
{
    // Made when first opened: most home screens never show it.
    m_drawer = new HomeDrawer(this);
    const QList<QAbstractButton *> &items = m_drawer->items();
    items.at(m_selectedIndex)->setChecked(true);
    for (int index = 0; index < items.size(); ++index)
        connect(items.at(index), &QAbstractButton::clicked, this, [this, index] { selectDrawerEntry(index); });
}

// Index 0 and 4 to 6 push screens and need a Navigator, doing nothing without one. Indices 1 to 3
// go through changeTab: Clients to tab 3, Commandes to tab 1, Finances to tab 4.
void HomeScreen::selectDrawerEntry(int index)
{
    // Highlight it, close the drawer, then act.
    m_selectedIndex = index;
    m_drawer->items().at(index)->setChecked(true);
    closeDrawer();
    Navigator *navigator = Navigator::of(this);
    switch (index) {
    case 0:
        if (navigator)
            navigator->push(new EmployeesScreen(u"Employés"_s));
        break;
    case 1:
        changeTab(3);
        break;
    case 2:
        changeTab(1);
        break;
    case 3:
        changeTab(4);
        break;
    case 4:
        if (navigator)
            navigator->push(new CataloguesScreen());
        break;
    case 5:
        if (navigator)
            navigator->push(new ProductsScreen());
        break;
    case 6:
        if (navigator)
            navigator->push(new CategoryProductScreen(u"Catégories de produits"_s));
        break;
    default:
        break;
    }
}

void HomeScreen::openDrawer()
{
    if (!m_drawer)
        buildDrawer();
    m_drawer->open();
}

void HomeScreen::closeDrawer()
{
    if (!m_drawer)
        return;
    // Focus is tested before hiding, since hiding moves focus out of the drawer. It is handed back
    // to the menu button only if it was inside, so closing never takes focus from elsewhere.
    const bool hadFocus = m_drawer->isAncestorOf(QApplication::focusWidget());
    m_drawer->hide();
    if (hadFocus) {
        if (auto *menu = findChild<QToolButton *>(u"menuToolButton"_s))
            menu->setFocus(Qt::OtherFocusReason);
    }
}

bool HomeScreen::isDrawerOpen() const
{
    return m_drawer && m_drawer->isVisible();
}

// Keeps an open drawer covering the resized screen; a closed one is sized again by its next
// open().
void HomeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isDrawerOpen())
        m_drawer->setGeometry(rect());
}

// Does nothing when no tab callback was given.
void HomeScreen::changeTab(int tab)
{
    if (m_onChangeTab)
        m_onChangeTab(tab);
}

// The avatar letter is refreshed on every change. Orders are checked first: missing or loading
// orders show the spinner, and an order error shows even while transactions are still loading.
// Transaction states are only looked at once orders have loaded.
void HomeScreen::render()
{
    const QString name = m_user ? displayName(m_user->state()) : u"Gestionnaire"_s;
    m_avatar->setLetter(avatar::letterOf(name));

    const ListState<Order> *orders = m_orders ? &m_orders->state() : nullptr;
    if (!orders || orders->isLoading()) {
        showLoading();
        return;
    }
    if (orders->hasError()) {
        showOrderError(u"Erreur : "_s + orders->errorText());
        return;
    }
    const ListState<Transaction> *transactions = m_transactions ? &m_transactions->state() : nullptr;
    if (!transactions || transactions->isLoading()) {
        showLoading();
        return;
    }
    if (transactions->hasError()) {
        showTransactionError(u"Erreur : "_s + transactions->errorText());
        return;
    }
    buildDashboard();
}

// Reached only from render() after both lists are neither loading nor in error, which is what lets
// both value() results be dereferenced here.
void HomeScreen::buildDashboard()
{
    if (!m_dashboard) {
        // Made where it is shown: a widget tree placed in another parent is styled again, every widget of it.
        m_dashboard = new DashboardView(m_body->parentWidget());
        connect(m_dashboard, &DashboardView::tabRequested, this, &HomeScreen::changeTab);
        connect(m_dashboard, &DashboardView::orderOpened, this, &HomeScreen::openOrder);
        m_body->addWidget(m_dashboard);
    }
    const QString name = m_user ? displayName(m_user->state()) : u"Gestionnaire"_s;
    // make() derives the whole content from the lists, the name and the clock; apply() then
    // rebuilds only the blocks whose content differs from what is shown.
    m_dashboard->apply(
        dashboard_text::make(*m_orders->state().value(), *m_transactions->state().value(), name, clock_source::now()));
    m_body->setCurrentWidget(m_dashboard);
}

void HomeScreen::refresh()
{
    // Started in this order, none waited for.
    if (m_user)
        m_user->fetchUser();
    if (m_orders)
        m_orders->getAllOrders();
    if (m_transactions)
        m_transactions->getAllTransactions();
}

// Without a Navigator above this screen, the order is not opened.
void HomeScreen::openOrder(int orderId)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    navigator->push(new CommandeDetailsScreen(orderId));
}

// m_reconnecting and the disabled button stop overlapping sign-ins. The QPointer check is needed
// because the screen can be destroyed while awaiting; in that case no member is touched
// afterwards.
QCoro::Task<void> HomeScreen::reconnect()
{
    if (m_reconnecting)
        co_return;
    m_reconnecting = true;
    m_reconnect->setEnabled(false);
    QPointer<HomeScreen> self(this);
    co_await Session::signInAgain(this);
    if (!self)
        co_return;
    m_reconnecting = false;
    m_reconnect->setEnabled(true);
}
