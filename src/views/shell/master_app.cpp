#include "views/shell/master_app.h"

#include "providers/order_provider.h"
#include "providers/provider_scope.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/commande/add_commande.h"
#include "views/commande/commandes.h"
#include "views/commande/order_card_delegate.h"
#include "views/commande/order_list_model.h"
#include "views/customer/customers_screen.h"
#include "views/finance/finances_screen.h"
#include "views/home/home_page.h"
#include "views/widgets/card.h"
#include "views/widgets/keyboard_focus.h"
#include "views/widgets/pressable.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int barHeight = 62;
constexpr int barRadius = 30;
constexpr int glowHeight = 20; // the bar's light-grey glow: spread 10, blur 10

struct Tab
{
    QString label;
    char16_t icon;
    bool outlined; // grey outline when not selected; the menu icon is the same selected or not
    QString objectName;
};

const QList<Tab> &tabs()
{
    static const QList<Tab> all = {
        {u"Accueil"_s, icons::home, true, u"homeTabToolButton"_s},
        {u"Cmdes"_s, icons::menu, false, u"ordersTabToolButton"_s},
        {u"Cmde"_s, icons::addBox, true, u"newOrderTabToolButton"_s},
        {u"Clients"_s, icons::people, true, u"customersTabToolButton"_s},
        {u"Finances"_s, icons::swapVerticalCircle, true, u"financesTabToolButton"_s},
    };
    return all;
}

// The bar's soft glow over the bottom of the page; it lets every click through.
class BarGlow final : public QWidget
{
public:
    explicit BarGlow(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient fade(0, height(), 0, 0);
        fade.setColorAt(0, shades::withOpacity(colours::lightGrey, 0.9));
        fade.setColorAt(0.5, shades::withOpacity(colours::lightGrey, 0.45));
        fade.setColorAt(1, shades::withOpacity(colours::lightGrey, 0.0));
        painter.fillRect(rect(), fade);
    }
};

} // namespace

MasterAppScreen::MasterAppScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"masterAppScreen"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_slot = new QVBoxLayout();
    m_slot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_slot, 1);
    m_bar = buildBottomBar();
    column->addWidget(m_bar);
    m_glow = new BarGlow(this);

    m_page = buildPage(m_currentIndex);
    m_slot->addWidget(m_page);
    m_tabs.at(m_currentIndex)->setChecked(true);
    m_glow->raise();

    connect(&orderProvider(), &Notifier::changed, this,
            [this] { QTimer::singleShot(0, this, &MasterAppScreen::warmOrderCards); });
    QTimer::singleShot(0, this, &MasterAppScreen::warmOrderCards);
}

void MasterAppScreen::warmOrderCards()
{
    // A few cards of the held orders painted once, off screen, once the frame is idle with them: the fonts, glyphs
    // and icons that the cards use are loaded then, once for the run, not in the first press of the orders tab.
    static bool warmed = false;
    const OrderNotifier *orders = ProviderScope::root().existing<OrderNotifier>();
    const QList<Order> *held = orders ? orders->state().value() : nullptr;
    if (warmed || !held || held->isEmpty())
        return;
    warmed = true;
    paintSomeOrderCards(*held);
    // The few cards' model lowered the statuses of its own few orders in place of the held list's: lowered again for
    // the held list, on a worker thread.
    OrderListModel::prepareStatuses(held);
}

void MasterAppScreen::paintSomeOrderCards(const QList<Order> &held)
{
    OrderListModel model;
    model.setOrders(held.first(qMin(held.size(), qsizetype(50))));
    OrderCardDelegate delegate;
    QStyleOptionViewItem option;
    option.font = font();
    option.rect = QRect(0, 0, qMax(width(), 360), 0);
    QImage canvas(option.rect.width(), OrderCardDelegate::rowHeight(true, true), QImage::Format_RGB32);
    QPainter painter(&canvas);
    for (const auto &filter : OrderListModel::statusFilters()) {
        model.setFilter(filter.first);
        for (int row = 0; row < qMin(model.rowCount(), 2); ++row) {
            option.rect.setHeight(delegate.sizeHint(option, model.index(row)).height());
            delegate.paint(&painter, option, model.index(row));
        }
    }
}

const QStringList &MasterAppScreen::tabLabels()
{
    static const QStringList labels = [] {
        QStringList all;
        for (const Tab &tab : tabs())
            all.append(tab.label);
        return all;
    }();
    return labels;
}

QWidget *MasterAppScreen::buildBottomBar()
{
    // The white bar, its top corners rounded.
    auto *bar = new TopRoundedPanel(barRadius, this);
    bar->setObjectName(u"bottomTabBar"_s);
    bar->setFixedHeight(barHeight);
    bar->setAccessibleName(u"Onglets"_s);
    MessageArea::keepClear(bar);
    bar->setStyleSheet(theme::sheet(uR"(
QToolButton { border: none; background: transparent; color: @grey600; font-size: 12px; padding: 4px 0px; }
QToolButton:checked { color: @indigo; font-weight: 600; }
QToolButton[keyboardFocus="true"] { background: @indigo/0.08; border-radius: 12px; }
)"_s));
    auto *focusMark = new KeyboardFocusMark(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(0);
    // In no button group, so that Tab reaches every tab (the toolkit lets Tab stop only on the focused button of a
    // group): the frame keeps exactly one checked itself.
    for (int index = 0; index < tabs().size(); ++index) {
        const Tab &tab = tabs().at(index);
        auto *button = new QToolButton(bar);
        // A page tab for assistive technologies, whose press switches to it.
        pressable::install(button, QAccessible::PageTab);
        button->setObjectName(tab.objectName);
        button->setText(tab.label);
        button->setAccessibleName(tab.label);
        button->setIcon(icons::toggleIcon(tab.icon, colours::indigo, shades::grey600, tab.outlined));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(button);
        focusMark->watch(button);
        m_tabs.append(button);
        // On the toggle, not the click: the toolkit's accessible "Toggle" sends no click.
        connect(button, &QToolButton::toggled, this, [this, index](bool checked) {
            if (checked || index == m_currentIndex)
                changeTab(index); // a click on the tab shown keeps it checked
        });
    }
    return bar;
}

QWidget *MasterAppScreen::buildPage(int index)
{
    // Made inside the frame: a page made on its own and then placed in it would be styled a second time, every
    // widget of it, when it changes parent.
    switch (index) {
    case 0: {
        QPointer<MasterAppScreen> frame(this);
        return new HomeScreen(
            [frame](int tab) {
                if (frame)
                    frame->changeTab(tab);
            },
            this);
    }
    case 1:
        return new CommandesScreen(u"Commandes"_s, this);
    case 2:
        return new AddCommandeScreen(this);
    case 3:
        return new CustomersScreen(u"Clients"_s, this);
    case 4:
    default:
        return new FinancesScreen(this);
    }
}

void MasterAppScreen::changeTab(int index)
{
    if (index < 0 || index >= tabs().size())
        return;
    {
        // Checking it here is not a new request to switch.
        for (int tab = 0; tab < m_tabs.size(); ++tab) {
            const QSignalBlocker quiet(m_tabs.at(tab));
            m_tabs.at(tab)->setChecked(tab == index);
        }
    }
    // The tab already shown keeps its page.
    if (index == m_currentIndex && m_page)
        return;
    if (QWidget *previous = m_page) {
        const bool hadFocus = previous->isAncestorOf(QApplication::focusWidget());
        m_slot->removeWidget(previous);
        previous->hide();
        // A child widget deleted marks its place on the window to be painted again, shown or not: with no place
        // left, its deletion leaves the new page as painted.
        previous->setGeometry(QRect());
        // Later: the old page may be running the very handler that asked for the switch.
        previous->deleteLater();
        if (hadFocus)
            m_tabs.at(index)->setFocus(Qt::OtherFocusReason);
    }
    m_currentIndex = index;
    m_page = buildPage(index);
    m_slot->addWidget(m_page);
    m_page->show();
    m_glow->raise();
    settleLayouts();
    // Behind the bar's rounded corners, painted again only when the new page's background differs: the rest of
    // the window is the page's and the bar's, and a whole window painted again would paint every tab again.
    if (behindBar() != m_behindBar) {
        update(QRect(0, m_bar->y(), barRadius, barRadius));
        update(QRect(width() - barRadius, m_bar->y(), barRadius, barRadius));
    }
    Q_EMIT currentIndexChanged(index);
}

void MasterAppScreen::settleLayouts()
{
    // The pressed tab repaints itself before the press returns, and the window paints the new page with it: laid
    // out first, the page is painted once, in its final place. Layouts settle through posted events (a layout asks
    // its parent's again, a scroll area shows or hides its bars through a queued call, which lays its content out
    // once more); the few rounds cover the frame's nesting. Last, the updates that the page's widgets posted as they
    // were shown: left for later, they would paint the page a second time.
    const QList<QAbstractScrollArea *> areas = m_page->findChildren<QAbstractScrollArea *>();
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QAbstractScrollArea *area : areas)
            QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

QColor MasterAppScreen::behindBar() const
{
    // The page's own background.
    if (m_page && m_page->autoFillBackground())
        return m_page->palette().color(QPalette::Window);
    return colours::white;
}

void MasterAppScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_behindBar = behindBar();
    painter.fillRect(QRect(0, m_bar->y(), width(), barRadius), m_behindBar);
}

void MasterAppScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeGlow();
}

void MasterAppScreen::placeGlow()
{
    const int barTop = height() - barHeight;
    m_glow->setGeometry(0, barTop - glowHeight, width(), glowHeight);
}
