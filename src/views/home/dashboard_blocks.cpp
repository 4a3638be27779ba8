/*
 * Turns the held orders and transactions into the home dashboard's text, then paints it.
 * dashboard_text::make reads figures that are cached for a pair of lists and a day. It formats the
 * greeting, status pills, KPI tiles, alerts, finance lines and urgent cards as French strings in a
 * DashboardContent. DashboardView builds its scrolling column once: the banner, the KPI grid, the
 * alerts block, the finance card and the urgent list. apply() then pushes each content into that
 * column, rebuilding pills, alerts and urgent cards only when they differ from the last content
 * shown. AlertTile, KpiTile and UrgentCard paint their content themselves and take their size
 * hints from font metrics, and most spacing subtracts card shadow margins so gaps are measured
 * between the drawn shapes.
 */
#include "views/home/dashboard_blocks.h"

#include "domain/dashboard_figures.h"
#include "providers/order_provider.h"
#include "providers/provider_scope.h"
#include "providers/transaction_provider.h"
#include "support/money_text.h"
#include "support/same_list.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/avatar.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/labels.h"
#include "views/widgets/linear_progress.h"
#include "views/widgets/list_row_painting.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dashboard_text {
namespace {

// "Commande #" and the order number, or the id when it has none.
QString orderNumber(const Order &order)
{
    // The reference is used before the id. With neither, "-" is returned, so the alert title still
    // has something after the "#".
    if (order.ref)
        return *order.ref;
    return order.id ? QString::number(*order.id) : u"-"_s;
}

// Returns an empty string when there is no customer or no name. make() passes it as an alert
// subtitle, and AlertTile then draws and measures only the title line.
QString customerName(const Order &order)
{
    if (order.customer && order.customer->name)
        return *order.customer->name;
    return QString();
}

// Only counts of 2 or more get the "s", so 1 gives "1 livraison" and 3 gives "3 livraisons".
QString plural(int count)
{
    return count >= 2 ? u"s"_s : QString();
}

// The figures of the held lists for a day: the same lists make the same figures on every home page of that day.
// The lists are kept with them, as the figures point into the orders, until forgetFigures() lets them go.
struct KeptFigures
{
    QList<Order> orders;
    QList<Transaction> transactions;
    // The date of `now` when the figures were computed. A new day forces a recompute even with
    // identical lists, because due-today and overdue depend on it.
    QDate day;
    DashboardFigures figures;
};

// A function-local static, so there is one cache for the whole process. It stays empty until
// figuresOf first computes.
std::optional<KeptFigures> &keptFigures()
{
    static std::optional<KeptFigures> kept;
    return kept;
}

// Recomputes only when nothing is kept, when either list differs by sameList, or when the date of
// `now` changed. A later time on the same day reuses the kept figures. The returned reference
// stays valid until the next recompute or until forgetFigures resets the cache.
const DashboardFigures &figuresOf(const QList<Order> &orders, const QList<Transaction> &transactions,
                                  const QDateTime &now)
{
    std::optional<KeptFigures> &kept = keptFigures();
    if (!kept || !sameList(kept->orders, orders) || !sameList(kept->transactions, transactions)
        || kept->day != now.date())
        kept.emplace(KeptFigures{orders, transactions, now.date(), dashboard::compute(orders, transactions, now)});
    return kept->figures;
}

} // namespace

// Keeps the cache only when both lists are given and both match the kept ones. A null for either
// list, or any mismatch, drops the figures together with the copied lists.
void forgetFigures(const QList<Order> *heldOrders, const QList<Transaction> *heldTransactions)
{
    std::optional<KeptFigures> &kept = keptFigures();
    if (kept && heldOrders && heldTransactions && sameList(kept->orders, *heldOrders)
        && sameList(kept->transactions, *heldTransactions))
        return;
    kept.reset();
}

namespace {
// Another list of either kind lets the figures kept go, and the lists with them.
template<typename Record>
void forgetOtherLists(const QList<Record> *)
{
    // The argument only selects which instantiation each notifier registers and is otherwise
    // ignored. Both notifiers are looked up in the root scope and whatever they hold now is
    // compared, so a change of either kind checks both lists.
    const ProviderScope &scope = ProviderScope::root();
    const OrderNotifier *orders = scope.existing<OrderNotifier>();
    const TransactionNotifier *transactions = scope.existing<TransactionNotifier>();
    forgetFigures(orders ? orders->state().value() : nullptr, transactions ? transactions->state().value() : nullptr);
}
// These are namespace-scope constants, so both registrations run during this file's static
// initialisation, before any dashboard is built. The bools exist only to run the calls.
[[maybe_unused]] const bool ordersFollowed = OrderNotifier::prepareEach(&forgetOtherLists<Order>);
[[maybe_unused]] const bool transactionsFollowed = TransactionNotifier::prepareEach(&forgetOtherLists<Transaction>);
} // namespace

// NaN and infinities show as 0. The sign is split off before the absolute value goes to
// money_text::wholeUnits, so that helper only ever sees a non-negative amount.
QString money(double amount)
{
    if (!std::isfinite(amount))
        amount = 0;
    // Unlike the list cards, the sign stays on a negative amount that rounds to zero.
    return (amount < 0 ? u"-"_s : QString()) + money_text::wholeUnits(std::fabs(amount));
}

// Hours 0–11 give the morning greeting, 12–17 the afternoon one and 18–23 the evening one. For
// example, hour 12 already gets "Bon après-midi".
QString greetingText(int hour)
{
    if (hour < 12)
        return u"Bonjour 👋"_s;
    if (hour < 18)
        return u"Bon après-midi 👋"_s;
    return u"Bonsoir 👋"_s;
}

QString formattedToday(QDate day)
{
    // Built once and reused. The pattern gives the French weekday name, the day without a leading
    // zero, the month name and a four-digit year.
    static const QLocale french(QLocale::French, QLocale::France);
    return french.toString(day, u"dddd d MMMM yyyy"_s);
}

DashboardContent make(const QList<Order> &orders, const QList<Transaction> &transactions, const QString &displayName,
                      const QDateTime &now)
{
    // Taken from the shared cache, so two home pages built on the same day from the same lists
    // read the very same figures.
    const DashboardFigures &figures = figuresOf(orders, transactions, now);
    DashboardContent content;

    content.greeting = greetingText(now.time().hour());
    content.displayName = displayName;
    content.today = formattedToday(figures.today);
    const int dueToday = int(figures.dueToday.size());
    // For example, 2 due today and 1 overdue give two pills, "2 livraisons auj." in red and "1 en
    // retard" in orange. With 0 and 0, only the green all-clear pill below is added.
    if (dueToday > 0)
        content.pills.append(
            {QString::number(dueToday) + u" livraison"_s + plural(dueToday) + u" auj."_s, shades::red400});
    if (figures.overdue > 0)
        content.pills.append({QString::number(figures.overdue) + u" en retard"_s, shades::orange400});
    if (content.pills.isEmpty())
        content.pills.append({u"Tout est à jour ✓"_s, shades::green400});

    // The keys must match those orderKpis gives its tiles, because showKpi finds a tile by key and
    // ignores any key without one. The in-progress subtitle shows the rate only when there is at
    // least one order, and the overdue tile turns green when there are no delays.
    content.kpis = {
        {u"registered"_s, u"Enregistrées"_s, figures.registered, icons::assignment, colours::blue, u"À démarrer"_s},
        {u"inProgress"_s, u"En cours"_s, figures.inProgress, icons::construction, colours::orange,
         figures.orderCount == 0 ? u"—"_s : u"Sat. "_s + figures.rate + u"%"_s},
        {u"completed"_s, u"Terminées"_s, figures.completed, icons::taskAlt, colours::teal,
         u"Livrées : "_s + QString::number(figures.delivered)},
        {u"overdue"_s, u"En retard"_s, figures.overdue, icons::warning,
         figures.overdue == 0 ? colours::green : colours::red,
         figures.overdue == 0 ? u"Aucun retard"_s : u"À traiter"_s},
    };

    // Alerts are built in a fixed order: one summary for all overdue orders, then one urgent alert
    // per order due today, then one non-urgent alert per order due soon. The urgent flag gives the
    // tile a bold title and a stronger border.
    if (figures.overdue > 0)
        content.alerts.append(
            {icons::error, colours::red,
             QString::number(figures.overdue) + u" commande"_s + plural(figures.overdue) + u" en retard de livraison"_s,
             QString(), true});
    for (const Order *order : figures.dueToday)
        content.alerts.append({icons::localShipping, shades::red400,
                               u"Commande #"_s + orderNumber(*order) + u" — livraison aujourd'hui"_s,
                               customerName(*order), true});
    for (const Order *order : figures.dueSoon)
        content.alerts.append({icons::schedule, colours::orange,
                               u"Commande #"_s + orderNumber(*order) + u" — livraison dans ≤ 3j"_s,
                               customerName(*order), false});

    // Zero counts as positive, so a zero balance gets "+" and green. A negative balance gets no
    // "+" here, since money() already adds the "-".
    content.finance.balancePositive = figures.balance >= 0;
    content.finance.balance
        = (content.finance.balancePositive ? u"+"_s : QString()) + money(figures.balance) + u" FCFA"_s;
    // The prefixes are fixed: cashed-in always gets "+" and spent always gets "-", whatever
    // money() returns.
    content.finance.cashedIn = u"+"_s + money(figures.cashedIn) + u" FCFA"_s;
    content.finance.spent = u"-"_s + money(figures.spent) + u" FCFA"_s;
    // Otherwise the text stays empty, which showFinance takes as the signal to hide the orange
    // strip.
    if (figures.toCollect > 0)
        content.finance.toCollect = u"En attente : "_s + money(figures.toCollect) + u" FCFA à encaisser"_s;

    // One card per urgent order. The chip, progress and total come from dashboard::urgentCard for
    // today.
    for (const Order *order : figures.urgent) {
        const UrgentCardFigures card = dashboard::urgentCard(*order, figures.today);
        DashboardUrgent urgent;
        // An order without an id gets 0, and that value is what a click on its card emits through
        // orderOpened.
        urgent.orderId = order->id.value_or(0);
        const OptionalText name = order->customer ? order->customer->name : std::nullopt;
        urgent.letter = avatar::letterOf(name);
        urgent.customerName = name.value_or(u"Client"_s);
        // The first matching case wins: overdue, then due today, then no day count, then a count.
        // For example, a count of 5 gives "Dans 5 j." in blue and a count of 2 gives orange.
        if (card.overdue) {
            urgent.chipText = u"En retard"_s;
            urgent.chipColour = colours::red;
        } else if (card.dueToday) {
            urgent.chipText = u"Aujourd'hui"_s;
            urgent.chipColour = shades::red400;
        } else if (!card.dayCount) {
            urgent.chipText = u"—"_s;
            urgent.chipColour = colours::blue;
        } else {
            urgent.chipText = u"Dans "_s + QString::number(*card.dayCount) + u" j."_s;
            urgent.chipColour = *card.dayCount > 3 ? colours::blue : colours::orange;
        }
        // Unlike orderNumber, the "#" is put only before an id, never before a reference. For
        // example, no reference and id 42 give "#42", and no reference and no id give "#-".
        const QString number = order->ref ? *order->ref : u"#"_s + (order->id ? QString::number(*order->id) : u"-"_s);
        urgent.reference = u"Réf : "_s + number + u"  •  "_s + order->deliveryDate.value_or(u"-"_s);
        urgent.overdue = card.overdue;
        // Progress is set only for orders with a sale transaction. Without it the card has no bar
        // and is 10 pixels shorter, as urgentLayout measures.
        if (order->saleTransaction)
            urgent.progress = card.progress;
        urgent.total = money(card.total) + u" F"_s;
        content.urgent.append(std::move(urgent));
    }
    return content;
}

} // namespace dashboard_text

namespace {

constexpr int shadowRoom = 4; // the horizontal room of a faint card shadow (card::shadowMargins)

using labels::fontOf;
using labels::setTextColour;

// Plain text, so names or amounts containing markup characters show exactly as written.
QLabel *label(const QString &objectName, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *text = new QLabel(parent);
    text->setObjectName(objectName);
    text->setTextFormat(Qt::PlainText);
    text->setFont(font);
    setTextColour(text, colour);
    return text;
}

// An icon-font glyph shown alone: painted, so that assistive technologies do not read the glyph's code.
IconBadge *glyph(char16_t icon, int size, const QColor &colour, QWidget *parent)
{
    return new IconBadge(icon, size, colour, Qt::transparent, size, 0, parent);
}

// The banner: a diagonal indigo gradient with rounded corners over an indigo glow.
class WelcomeBanner final : public QWidget
{
public:
    // The card style carries only the radius and the glow, with a transparent background; the
    // gradient is painted over the shape in paintEvent.
    explicit WelcomeBanner(QWidget *parent) : QWidget(parent)
    {
        m_style.background = Qt::transparent;
        m_style.radius = 18;
        m_style.shadow = CardStyle::Shadow::Light;
        m_style.shadowColour = shades::withOpacity(colours::indigo, 0.35 * 2.5); // the layers are faint
    }
    // These are the margins that hold the glow. The banner's inner layout and the column's top
    // margin and following spacing are all reduced or padded by them.
    QMargins shadow() const { return card::shadowMargins(m_style); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The shape is the widget's rect minus the glow margins, so the gradient covers only the
        // card and not its glow.
        const QRectF shape = QRectF(rect()).marginsRemoved(shadow().toMarginsF());
        card::paint(painter, shape, m_style);
        // The gradient's rounded shape is drawn once per size and ratio for the run, then copied: every home page
        // shows the same banner.
        static QImage kept;
        const qreal ratio = devicePixelRatioF();
        // For example, a 300×120 shape at ratio 2 gives a 600×240 pixel image. It is tagged with
        // that ratio so drawImage places it at 300×120 logical size.
        const QSize pixels = (shape.size() * ratio).toSize();
        if (kept.size() != pixels || kept.devicePixelRatio() != ratio) {
            kept = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            kept.setDevicePixelRatio(ratio);
            kept.fill(Qt::transparent);
            QPainter shapePainter(&kept);
            const QRectF local(QPointF(0, 0), shape.size());
            QLinearGradient gradient(local.topLeft(), local.bottomRight());
            gradient.setColorAt(0, colours::indigo);
            gradient.setColorAt(1, QColor::fromRgba(0xFF3B5BDB));
            shapePainter.setRenderHint(QPainter::Antialiasing);
            shapePainter.setPen(Qt::NoPen);
            shapePainter.setBrush(gradient);
            shapePainter.drawRoundedRect(local, m_style.radius, m_style.radius);
        }
        painter.drawImage(shape.topLeft(), kept);
    }

private:
    CardStyle m_style;
};

// A thin grey 200 line (the money block's divider and rule), painted: a style sheet of its own would be read
// again with every dashboard.
class Rule final : public QWidget
{
public:
    // It fills its whole rect on each paint, so marking it opaque lets Qt skip painting what lies
    // beneath it.
    explicit Rule(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), shades::grey200);
    }
};

// A row of the column that is not a card: inset by the room a card's shadow takes, so that edges line up. Its
// content is made inside it, then added to its layout().
QWidget *insetBox(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    // The shadowRoom on each side matches a faint card's horizontal shadow margin, so header text
    // lines up with the card shapes below it.
    layout->setContentsMargins(shadowRoom, 0, shadowRoom, 0);
    layout->setSpacing(0);
    return box;
}

// Only the radius and the faint shadow are set; background and border keep CardStyle's defaults.
// Tiles and urgent cards use radius 14 and the finance card uses 16.
CardStyle faintCard(qreal radius)
{
    CardStyle style;
    style.radius = radius;
    style.shadow = CardStyle::Shadow::Faint;
    return style;
}

void clearLayout(QLayout *layout)
{
    // Items are taken from index 0 until none remain, which also removes spacers added with
    // addSpacing. Widgets are hidden at once, so they vanish before the next paint, and are
    // deleted later through the event loop, so a widget whose own signal led here is not destroyed
    // inside its handler.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

AlertTile::AlertTile(const DashboardAlert &alert, QWidget *parent) : QWidget(parent)
{
    // The constructor routes through setAlert while the accessible name is still empty, so the
    // first alert is always stored, even one equal to m_alert's default value.
    setObjectName(u"alertTile"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAlert(alert);
}

void AlertTile::setAlert(const DashboardAlert &alert)
{
    // An equal alert is skipped only once a name has been set. An alert whose title and subtitle
    // are both empty therefore re-applies every time.
    if (alert == m_alert && !accessibleName().isEmpty())
        return;
    m_alert = alert;
    setAccessibleName(alert.subtitle.isEmpty() ? alert.title : alert.title + u", "_s + alert.subtitle);
    updateGeometry();
    update();
}

QSize AlertTile::sizeHint() const
{
    // The height is the title line plus the subtitle line when there is one, with at least 17 for
    // the icon, plus 20 of inner padding and 8 below. For example, lines of 17 and 14 give 31 + 28
    // = 59. The 200 width is only a preference; minimumSizeHint lets the tile shrink to width 0.
    const int titleHeight = QFontMetrics(fontOf(13, 600)).height();
    const int subtitleHeight = m_alert.subtitle.isEmpty() ? 0 : QFontMetrics(fontOf(11, 400)).height();
    // 10 above and below inside, 8 below the row.
    return QSize(200, qMax(17, titleHeight + subtitleHeight) + 20 + 8);
}

QSize AlertTile::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void AlertTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Drawn from the template of its style, as the cards are: a wide rounded outline drawn shape by shape costs
    // more than the rest of the row.
    CardStyle style;
    style.background = shades::withOpacity(m_alert.colour, 0.06);
    style.border = shades::withOpacity(m_alert.colour, m_alert.urgent ? 0.30 : 0.15);
    style.radius = 12;
    style.shadow = CardStyle::Shadow::None;
    // The drawn shape stops 8 pixels above the bottom, so the gap to the next row lies inside this
    // tile and the rows' layout uses no spacing.
    const QRectF shape(0, 0, width(), height() - 8);
    card::paint(painter, shape, style);

    // Insets are 14 left and right and 10 top and bottom. The icon takes a 17-wide column and the
    // text starts 10 after it.
    const QRect inner = shape.toRect().adjusted(14, 10, -14, -10);
    painter.setPen(m_alert.colour);
    painter.setFont(icons::font(17));
    painter.drawText(QRect(inner.left(), inner.top(), 17, inner.height()), Qt::AlignCenter, icons::glyph(m_alert.icon));

    const int textLeft = inner.left() + 17 + 10;
    const QRect textArea(textLeft, inner.top(), inner.right() - textLeft + 1, inner.height());
    const QFont titleFont = fontOf(13, m_alert.urgent ? 600 : 400);
    const QFont subtitleFont = fontOf(11, 400);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int used = titleMetrics.height() + (m_alert.subtitle.isEmpty() ? 0 : subtitleMetrics.height());
    // The text block is centred vertically. When it is taller than the area, qMax keeps it at the
    // top instead of going above it.
    int y = textArea.top() + qMax(0, (textArea.height() - used) / 2);
    painter.setFont(titleFont);
    painter.setPen(shades::grey800);
    // row_painting::fitted cuts the title to the text area's width, so a long title never runs out
    // of the tile.
    painter.drawText(QRect(textArea.left(), y, textArea.width(), titleMetrics.height()), Qt::AlignLeft,
                     row_painting::fitted(titleMetrics, m_alert.title, textArea.width()));
    if (!m_alert.subtitle.isEmpty()) {
        y += titleMetrics.height();
        painter.setFont(subtitleFont);
        painter.setPen(shades::grey500);
        painter.drawText(QRect(textArea.left(), y, textArea.width(), subtitleMetrics.height()), Qt::AlignLeft,
                         row_painting::fitted(subtitleMetrics, m_alert.subtitle, textArea.width()));
    }
}

namespace {

// Shared by measure() and paintEvent(), so the size hints always match what is painted.
constexpr int kpiPadding = 14;
constexpr int kpiIconSide = 34;
constexpr int kpiGap = 10;

QFont kpiValueFont()
{
    return fontOf(22, 800);
}
QFont kpiTitleFont()
{
    return fontOf(12, 600);
}
QFont kpiSubtitleFont()
{
    return fontOf(11, 400);
}

// The height of the three stacked lines: value, title and subtitle.
int kpiTextsHeight()
{
    return QFontMetrics(kpiValueFont()).height() + QFontMetrics(kpiTitleFont()).height()
        + QFontMetrics(kpiSubtitleFont()).height();
}

} // namespace

KpiTile::KpiTile(const QString &key, QWidget *parent) : QWidget(parent)
{
    setObjectName(key + u"KpiCard"_s);
    m_kpi.key = key;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Here m_kpi holds only the key and DashboardKpi's defaults, so the tile has a size before its
    // first setKpi.
    measure();
}

// An equal KPI returns early. Geometry is re-announced only when a hint actually changed, so a new
// value of the same width does not relayout the dashboard.
void KpiTile::setKpi(const DashboardKpi &kpi)
{
    if (kpi == m_kpi)
        return;
    m_kpi = kpi;
    setAccessibleName(kpi.title + u", "_s + QString::number(kpi.value) + u", "_s + kpi.subtitle);
    const QSize least = m_least;
    const QSize hint = m_hint;
    measure();
    if (m_least != least || m_hint != hint)
        updateGeometry();
    update();
}

void KpiTile::measure()
{
    // The value and the title are shown whole; the subtitle is cut with an ellipsis.
    const QMargins around
        = card::shadowMargins(faintCard(14)) + QMargins(kpiPadding, kpiPadding, kpiPadding, kpiPadding);
    // The minimum width fits the icon, the gap and the wider of the value and the title; the
    // preferred width also fits the subtitle. For example, a 30-wide value, 70-wide title and
    // 120-wide subtitle give content widths of 34 + 10 + 70 and 34 + 10 + 120, each plus margins.
    // The height is the taller of the icon and the three lines.
    const int shown = qMax(QFontMetrics(kpiValueFont()).horizontalAdvance(QString::number(m_kpi.value)),
                           QFontMetrics(kpiTitleFont()).horizontalAdvance(m_kpi.title));
    const int beside = around.left() + kpiIconSide + kpiGap + around.right();
    m_least = QSize(beside + shown, around.top() + qMax(kpiIconSide, kpiTextsHeight()) + around.bottom());
    m_hint = QSize(beside + qMax(shown, QFontMetrics(kpiSubtitleFont()).horizontalAdvance(m_kpi.subtitle)),
                   m_least.height());
}

QSize KpiTile::minimumSizeHint() const
{
    return m_least;
}

QSize KpiTile::sizeHint() const
{
    return m_hint;
}

void KpiTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const CardStyle style = faintCard(14);
    const QRectF shape = QRectF(rect()).marginsRemoved(card::shadowMargins(style).toMarginsF());
    card::paint(painter, shape, style);
    const QRect inner = shape.toRect().adjusted(kpiPadding, kpiPadding, -kpiPadding, -kpiPadding);
    IconBadge::paint(painter,
                     QRect(inner.left(), inner.top() + (inner.height() - kpiIconSide) / 2, kpiIconSide, kpiIconSide),
                     m_kpi.icon, 18, m_kpi.colour, shades::withOpacity(m_kpi.colour, 0.10), 10);
    const int left = inner.left() + kpiIconSide + kpiGap;
    const int width = inner.right() + 1 - left;
    // The text block is centred vertically like AlertTile's, starting at the top when it does not
    // fit.
    int y = inner.top() + qMax(0, (inner.height() - kpiTextsHeight()) / 2);
    const auto line = [&](const QString &text, const QFont &font, const QColor &colour) {
        const int height = QFontMetrics(font).height();
        row_painting::text(painter, QRect(left, y, width, height), text, font, colour);
        y += height;
    };
    // The value is drawn in the tile's colour, the title in near-black and the subtitle in grey.
    line(QString::number(m_kpi.value), kpiValueFont(), m_kpi.colour);
    line(m_kpi.title, kpiTitleFont(), shades::black87);
    line(m_kpi.subtitle, kpiSubtitleFont(), shades::grey500);
}

namespace {

constexpr int urgentPadding = 13;
constexpr int urgentAvatar = 38; // radius 19
constexpr int urgentGap = 12;
// The chevron's side, which is also the icon's pixel size and the right column's minimum width.
constexpr int urgentChevron = 17;

CardStyle urgentStyle(bool overdue)
{
    CardStyle style = faintCard(14);
    style.border = overdue ? shades::red200 : shades::grey100;
    return style;
}

QFont urgentNameFont()
{
    return fontOf(13, 600);
}
QFont urgentReferenceFont()
{
    return fontOf(11, 400);
}
QFont urgentTotalFont()
{
    return fontOf(13, 700);
}

// Where the parts of an urgent card go, inside its padding.
struct UrgentLayout
{
    QSize chip;
    int nameRow = 0;
    int reference = 0;
    int middle = 0; // the middle column's height
    int total = 0;
    int right = 0; // the right column's width
    int height = 0; // the content's height
};

// Computed from the content alone, so the constructor and every paint get the same numbers. The
// middle column is the name row (the taller of the name font and the chip), 2, the reference line,
// and 6 + 4 for the progress gap and bar. The content height is the tallest of the 38-pixel
// avatar, the middle column, and the total stacked over the chevron.
UrgentLayout urgentLayout(const DashboardUrgent &urgent)
{
    UrgentLayout parts;
    parts.chip = chip::sizeFor(urgent.chipText, ChipStyle::tinted(urgent.chipColour));
    parts.nameRow = qMax(QFontMetrics(urgentNameFont()).height(), parts.chip.height());
    parts.reference = QFontMetrics(urgentReferenceFont()).height();
    parts.middle = parts.nameRow + 2 + parts.reference + (urgent.progress ? 6 + 4 : 0);
    const QFontMetrics total(urgentTotalFont());
    parts.total = total.height();
    parts.right = qMax(total.horizontalAdvance(urgent.total), urgentChevron);
    parts.height = std::max({urgentAvatar, parts.middle, parts.total + urgentChevron});
    return parts;
}

} // namespace

UrgentCard::UrgentCard(const DashboardUrgent &urgent, QWidget *parent)
    : CardButton(urgentStyle(urgent.overdue), parent), m_urgent(urgent)
{
    setObjectName(u"urgentOrderCardButton"_s);
    setPadding(urgentPadding);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QStringList spoken = {urgent.customerName, urgent.chipText, urgent.reference, urgent.total};
    if (urgent.progress)
        spoken.append(QString::number(std::lround(*urgent.progress * 100)) + u" % payé"_s);
    setAccessibleName(spoken.join(u", "_s));

    // Measured once: what the card shows never changes.
    const UrgentLayout parts = urgentLayout(urgent);
    const QMargins around = card::shadowMargins(cardStyle()) + padding();
    // The minimum width keeps the avatar, chip and right column whole, with their gaps, and leaves
    // zero for the name. The preferred width adds the largest of 0, the name's width plus 6, and
    // how far the reference is wider than the chip. For example, a 120-wide name, a 150-wide
    // reference and a 60-wide chip add max(0, 126, 90) = 126.
    m_least = QSize(around.left() + urgentAvatar + urgentGap + parts.chip.width() + urgentGap + parts.right
                        + around.right(),
                    around.top() + parts.height + around.bottom());
    const int name = QFontMetrics(urgentNameFont()).horizontalAdvance(urgent.customerName) + 6;
    const int reference = QFontMetrics(urgentReferenceFont()).horizontalAdvance(urgent.reference) - parts.chip.width();
    m_hint = QSize(m_least.width() + std::max({0, name, reference}), m_least.height());
}

QSize UrgentCard::minimumSizeHint() const
{
    return m_least;
}

QSize UrgentCard::sizeHint() const
{
    return m_hint;
}

void UrgentCard::paintEvent(QPaintEvent *event)
{
    // The base class draws the card first, including its pressed or focused look, so everything
    // below is painted on top of it.
    CardButton::paintEvent(event); // the card, pressed or focused
    QPainter painter(this);
    const UrgentLayout parts = urgentLayout(m_urgent);
    const QRect inner = shape().toRect().marginsRemoved(padding());
    const int middleOf = inner.top() + inner.height() / 2;

    AvatarStyle avatarStyle;
    avatarStyle.radius = urgentAvatar / 2;
    avatarStyle.fill = shades::withOpacity(colours::indigo, 0.10);
    avatarStyle.letter = colours::indigo;
    avatarStyle.pixelSize = 13;
    avatar::paint(painter, QRect(inner.left(), middleOf - urgentAvatar / 2, urgentAvatar, urgentAvatar),
                  m_urgent.letter, avatarStyle);

    // At the right, the total over the chevron.
    const int rightLeft = inner.right() + 1 - parts.right;
    // The total and the chevron are centred vertically as one pair. The total is right-aligned in
    // the right column and the chevron sits right-aligned directly under it.
    int y = inner.top() + (inner.height() - parts.total - urgentChevron) / 2;
    row_painting::text(painter, QRect(rightLeft, y, parts.right, parts.total), m_urgent.total, urgentTotalFont(),
                       colours::indigo, Qt::AlignRight | Qt::AlignVCenter);
    IconBadge::paint(painter, QRect(inner.right() + 1 - urgentChevron, y + parts.total, urgentChevron, urgentChevron),
                     icons::chevronRight, urgentChevron, shades::grey400, Qt::transparent, 0);

    // In the middle, the name and its due chip, the reference line, the payment's progress.
    const int left = inner.left() + urgentAvatar + urgentGap;
    // The middle column runs from after the avatar's gap to the gap before the right column, and
    // is never negative on a narrow card.
    const int width = qMax(0, rightLeft - urgentGap - left);
    y = inner.top() + (inner.height() - parts.middle) / 2;
    const ChipStyle chipStyle = ChipStyle::tinted(m_urgent.chipColour);
    // The name gets the middle width less 6 and the chip. The chip is pinned to the middle
    // column's right edge and centred in the name row.
    const int nameWidth = qMax(0, width - 6 - parts.chip.width());
    row_painting::text(painter, QRect(left, y, nameWidth, parts.nameRow), m_urgent.customerName, urgentNameFont(),
                       shades::black87);
    chip::paint(painter,
                QRect(left + width - parts.chip.width(), y + (parts.nameRow - parts.chip.height()) / 2,
                      parts.chip.width(), parts.chip.height()),
                m_urgent.chipText, chipStyle);
    y += parts.nameRow + 2;
    row_painting::text(painter, QRect(left, y, width, parts.reference), m_urgent.reference, urgentReferenceFont(),
                       m_urgent.overdue ? shades::red400 : shades::grey500);
    if (m_urgent.progress) {
        // The bar is 6 below the reference and 4 high, which is the 6 + 4 urgentLayout reserves.
        // It is green once fully paid (1 or more) and orange otherwise.
        y += parts.reference + 6;
        LinearProgressStyle barStyle;
        barStyle.height = 4;
        barStyle.radius = 4;
        barStyle.track = shades::grey200;
        barStyle.fill = *m_urgent.progress >= 1 ? colours::green : colours::orange;
        linear_progress::paint(painter, QRectF(left, y, width, 4), *m_urgent.progress, barStyle);
    }
}

DashboardView::DashboardView(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(u"dashboardScrollArea"_s);
    setAccessibleName(u"Tableau de bord"_s);
    theme::setRole(this, theme::Role::Page);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The column is built once and filled by apply(). From top to bottom it holds the banner, the
    // orders header and KPI grid, the alerts block, the finance header and card, and the urgent
    // header and cards.
    auto *column = new QWidget(viewport());
    column->setObjectName(u"dashboardColumn"_s);
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(0);
    // The gaps are measured between the shapes, as drawn: a card's shadow takes part of them.
    const QMargins faint = card::shadowMargins(faintCard(14));
    // The cast holds because welcomeBanner always creates a WelcomeBanner. Its glow margins are
    // needed for the margins and spacing below.
    auto *banner = static_cast<WelcomeBanner *>(welcomeBanner(column));
    const QMargins glow = banner->shadow();
    // 16 left and right and 32 below.
    layout->setContentsMargins(16 - shadowRoom, qMax(0, 16 - glow.top()), 16 - shadowRoom, 32);
    const auto insetHeader
        = [this, column](const QString &key, const QString &title, char16_t icon, const QColor &colour, int tab) {
              QWidget *box = insetBox(column);
              box->layout()->addWidget(sectionHeader(key, title, icon, colour, tab, box));
              return box;
          };

    layout->addWidget(banner);
    // Leaves 20 between the banner's drawn shape and the orders header, minus the glow below it.
    layout->addSpacing(qMax(0, 20 - glow.bottom()));
    layout->addWidget(insetHeader(u"commandes"_s, u"Commandes"_s, icons::inventory2, colours::indigo, 1));
    layout->addSpacing(10 - faint.top());
    layout->addWidget(orderKpis(column));
    layout->addSpacing(20 - faint.bottom());

    // Kept so showAlerts can show or hide it. It starts hidden and carries its own header and
    // bottom spacing, so hiding it also removes its gaps.
    m_alertsSection = alertsBlock(column);
    layout->addWidget(m_alertsSection);

    layout->addWidget(
        insetHeader(u"finances"_s, u"Finances du jour"_s, icons::accountBalanceWallet, colours::green, 4));
    layout->addSpacing(10 - faint.top());
    layout->addWidget(financeBlock(column));
    layout->addSpacing(20 - faint.bottom());

    layout->addWidget(insetHeader(u"urgent"_s, u"Commandes urgentes"_s, icons::schedule, colours::orange, 1));
    layout->addSpacing(10 - faint.top());
    auto *urgent = new QWidget(column);
    urgent->setObjectName(u"urgentOrders"_s);
    // showUrgent clears and refills this layout on each change; the cards are parented to its
    // widget.
    m_urgentCards = new QVBoxLayout(urgent);
    m_urgentCards->setContentsMargins(0, 0, 0, 0);
    m_urgentCards->setSpacing(0);
    layout->addWidget(urgent);
    // The stretch keeps the blocks at the top when the content is shorter than the viewport.
    layout->addStretch(1);

    setWidget(column);
}

QWidget *DashboardView::welcomeBanner(QWidget *parent)
{
    auto *banner = new WelcomeBanner(parent);
    // The banner, the labels and the pills layout are kept as members; the labels get their text
    // in apply() and the pills layout is filled by showPills.
    m_banner = banner;
    banner->setObjectName(u"welcomeBanner"_s);
    auto *row = new QHBoxLayout(banner);
    // The content sits inside the glow margins plus 20 on every side, so the text keeps 20 from
    // the gradient's edge.
    row->setContentsMargins(banner->shadow() + QMargins(20, 20, 20, 20));
    row->setSpacing(12);

    auto *left = new QVBoxLayout();
    left->setSpacing(0);
    m_greeting = label(u"greetingLabel"_s, fontOf(14, 400), shades::withOpacity(Qt::white, 0.80), banner);
    m_name = label(u"displayNameLabel"_s, fontOf(22, 800, -0.5), Qt::white, banner);
    // Only the name wraps, so a long display name grows the banner instead of being cut.
    m_name->setWordWrap(true);
    m_today = label(u"todayLabel"_s, fontOf(11, 400), shades::withOpacity(Qt::white, 0.55), banner);
    left->addWidget(m_greeting);
    left->addWidget(m_name);
    left->addWidget(m_today);
    row->addLayout(left, 1);

    m_pills = new QVBoxLayout();
    m_pills->setSpacing(6);
    m_pills->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addLayout(m_pills);
    return banner;
}

void DashboardView::showPills(const QList<DashboardPill> &pills)
{
    // The pills are rebuilt whole every time, and the new chips are parented to the banner.
    clearLayout(m_pills);
    for (const DashboardPill &pill : pills) {
        auto *chip = new Chip(pill.text, ChipStyle::onBanner(pill.colour), m_banner);
        chip->setObjectName(u"statusPill"_s);
        m_pills->addWidget(chip, 0, Qt::AlignRight);
    }
}

QWidget *DashboardView::sectionHeader(const QString &key, const QString &title, char16_t icon, const QColor &colour,
                                      std::optional<int> tab, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(key + u"SectionHeader"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(glyph(icon, 16, colour, header));
    row->addSpacing(7);
    QLabel *heading = label(key + u"SectionTitleLabel"_s, fontOf(15, 700), shades::grey800, header);
    heading->setText(title);
    row->addWidget(heading);
    row->addStretch(1);
    // Only headers given a tab get a "Voir tout" link; clicking it emits tabRequested with that
    // tab. The alerts header passes none. The accessible description is the section title, so
    // screen readers can tell the links apart.
    if (tab) {
        auto *link = new QPushButton(u"Voir tout →"_s, header);
        link->setObjectName(key + u"SeeAllPushButton"_s);
        link->setAccessibleName(u"Voir tout →"_s);
        link->setAccessibleDescription(title);
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setFont(fontOf(12, 500));
        link->setStyleSheet(u"QPushButton { border: none; padding: 2px 0px; background: transparent; }"_s);
        setTextColour(link, colour);
        const int target = *tab;
        connect(link, &QPushButton::clicked, this, [this, target] { Q_EMIT tabRequested(target); });
        row->addWidget(link);
    }
    return header;
}

QWidget *DashboardView::orderKpis(QWidget *parent)
{
    auto *tiles = new QWidget(parent);
    tiles->setObjectName(u"orderKpis"_s);
    auto *grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    // 10 between the tiles' shapes: their shadows' room counts in.
    const QMargins shadow = card::shadowMargins(faintCard(14));
    // The spacing is reduced by the two shadows that meet between tiles, and kept at 0 or more
    // when the shadows alone exceed 10.
    grid->setHorizontalSpacing(qMax(0, 10 - shadow.left() - shadow.right()));
    grid->setVerticalSpacing(qMax(0, 10 - shadow.top() - shadow.bottom()));
    const QStringList keys = {u"registered"_s, u"inProgress"_s, u"completed"_s, u"overdue"_s};
    for (int i = 0; i < keys.size(); ++i) {
        auto *tile = new KpiTile(keys.at(i), tiles);
        // A 2×2 grid in key order: registered and in progress on row 0, completed and overdue on
        // row 1. Equal stretch keeps both columns the same width.
        grid->addWidget(tile, i / 2, i % 2);
        m_kpis.append(tile);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return tiles;
}

void DashboardView::showKpi(const DashboardKpi &kpi)
{
    // Linear search over the four tiles; a KPI whose key matches no tile is ignored.
    for (KpiTile *tile : std::as_const(m_kpis)) {
        if (tile->kpi().key == kpi.key)
            tile->setKpi(kpi);
    }
}

QWidget *DashboardView::alertsBlock(QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(u"alertsBlock"_s);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(shadowRoom, 0, shadowRoom, 0);
    column->setSpacing(0);
    column->addWidget(
        sectionHeader(u"alertes"_s, u"Alertes"_s, icons::notifications, shades::red400, std::nullopt, section));
    column->addSpacing(10);
    m_alertRows = new QVBoxLayout();
    m_alertRows->setSpacing(0);
    column->addLayout(m_alertRows);
    // Each row keeps 8 below it; the block ends 20 below its last row.
    column->addSpacing(20 - 8);
    section->hide();
    return section;
}

void DashboardView::showAlerts(const QList<DashboardAlert> &alerts)
{
    // The rows are reused in place: only the extra ones are made or dropped.
    for (qsizetype i = 0; i < alerts.size(); ++i) {
        if (i < m_alertTiles.size()) {
            m_alertTiles[i]->setAlert(alerts[i]);
        } else {
            auto *tile = new AlertTile(alerts[i], m_alertsSection);
            m_alertRows->addWidget(tile);
            m_alertTiles.append(tile);
        }
    }
    // For example, 3 tiles and 5 alerts update 3 and add 2, while 5 tiles and 2 alerts update 2
    // and remove the last 3.
    while (m_alertTiles.size() > alerts.size()) {
        AlertTile *tile = m_alertTiles.takeLast();
        m_alertRows->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    // The block, with its header and spacing, shows only when there is at least one alert.
    m_alertsSection->setVisible(!alerts.isEmpty());
}

QWidget *DashboardView::financeBlock(QWidget *parent)
{
    auto *block = new Card(faintCard(16), parent);
    block->setObjectName(u"financeBlock"_s);
    block->setPadding(16);
    QVBoxLayout *body = block->body();

    auto *top = new QHBoxLayout();
    auto *balanceColumn = new QVBoxLayout();
    balanceColumn->setSpacing(2);
    QLabel *caption = label(u"balanceCaptionLabel"_s, fontOf(12, 400), shades::grey500, block);
    caption->setText(u"Solde actuel"_s);
    m_balance = label(u"balanceLabel"_s, fontOf(24, 800, -0.5), colours::green, block);
    balanceColumn->addWidget(caption);
    balanceColumn->addWidget(m_balance);
    top->addLayout(balanceColumn, 1);
    m_trend = new IconBadge(icons::trendingUp, 22, colours::green, shades::withOpacity(colours::green, 0.10), 42, -1,
                            block);
    m_trend->setObjectName(u"balanceTrendBadge"_s);
    top->addWidget(m_trend, 0, Qt::AlignVCenter);
    body->addLayout(top);

    body->addSpacing(14);
    auto *divider = new Rule(block);
    divider->setFixedHeight(1);
    body->addWidget(divider);
    body->addSpacing(12);

    auto *split = new QHBoxLayout();
    split->setSpacing(0);
    split->addWidget(finSub(u"cashedIn"_s, u"Encaissé"_s, icons::arrowDownward, colours::green, block), 1);
    auto *rule = new Rule(block);
    rule->setFixedSize(1, 32);
    split->addWidget(rule, 0, Qt::AlignVCenter);
    split->addSpacing(16);
    split->addWidget(finSub(u"spent"_s, u"Dépensé"_s, icons::arrowUpward, colours::red, block), 1);
    body->addLayout(split);
    // The value labels are found by the object names finSub gives them (key + "Label"), so those
    // names and these lookups must stay in step.
    m_cashedIn = block->findChild<QLabel *>(u"cashedInLabel"_s);
    m_spent = block->findChild<QLabel *>(u"spentLabel"_s);

    CardStyle stripStyle;
    stripStyle.background = shades::orange50;
    stripStyle.border = shades::orange200;
    stripStyle.radius = 8;
    stripStyle.shadow = CardStyle::Shadow::None;
    // The wrapper carries the 12 above the strip, so hiding it also removes that gap. It starts
    // hidden and showFinance shows it only for a non-empty text.
    m_toCollectStrip = new QWidget(block);
    auto *stripBox = new QVBoxLayout(m_toCollectStrip);
    stripBox->setContentsMargins(0, 12, 0, 0);
    auto *strip = new Card(stripStyle, m_toCollectStrip);
    strip->setObjectName(u"toCollectStrip"_s);
    strip->setPadding(QMargins(12, 8, 12, 8));
    auto *stripRow = new QHBoxLayout();
    stripRow->setSpacing(8);
    stripRow->addWidget(glyph(icons::schedule, 14, shades::orange700, strip));
    m_toCollect = label(u"toCollectLabel"_s, fontOf(12, 500), shades::orange800, strip);
    m_toCollect->setWordWrap(true);
    stripRow->addWidget(m_toCollect, 1);
    strip->body()->addLayout(stripRow);
    stripBox->addWidget(strip);
    m_toCollectStrip->hide();
    body->addWidget(m_toCollectStrip);
    return block;
}

QWidget *DashboardView::finSub(const QString &key, const QString &text, char16_t icon, const QColor &colour,
                               QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *line = new QHBoxLayout();
    line->setSpacing(4);
    line->addWidget(glyph(icon, 12, colour, column));
    QLabel *caption = label(key + u"CaptionLabel"_s, fontOf(11, 400), shades::grey500, column);
    caption->setText(text);
    line->addWidget(caption);
    line->addStretch(1);
    layout->addLayout(line);
    layout->addWidget(label(key + u"Label"_s, fontOf(14, 700), colour, column));
    return column;
}

void DashboardView::showFinance(const DashboardFinance &finance)
{
    // Every label is set on each call. Green with a rising trend icon for a positive or zero
    // balance; red with a falling icon otherwise.
    const QColor colour = finance.balancePositive ? colours::green : colours::red;
    m_balance->setText(finance.balance);
    setTextColour(m_balance, colour);
    m_trend->setIcon(finance.balancePositive ? icons::trendingUp : icons::trendingDown, colour,
                     shades::withOpacity(colour, 0.10));
    m_cashedIn->setText(finance.cashedIn);
    m_spent->setText(finance.spent);
    m_toCollect->setText(finance.toCollect);
    m_toCollectStrip->setVisible(!finance.toCollect.isEmpty());
}

QWidget *DashboardView::emptyCard(QWidget *parent)
{
    // Shown in place of the urgent cards when the urgent list is empty.
    auto *card = new Card(faintCard(14), parent);
    card->setObjectName(u"emptyUrgentCard"_s);
    card->setPadding(QMargins(16, 18, 16, 18));
    auto *row = new QHBoxLayout();
    row->setSpacing(10);
    row->addStretch(1);
    row->addWidget(glyph(icons::checkCircle, 18, shades::withOpacity(colours::green, 0.60), card));
    QLabel *text = label(u"emptyUrgentLabel"_s, fontOf(13, 400), shades::grey500, card);
    text->setText(u"Aucune commande en attente"_s);
    row->addWidget(text);
    row->addStretch(1);
    card->body()->addLayout(row);
    return card;
}

void DashboardView::showUrgent(const QList<DashboardUrgent> &urgent)
{
    // Every call clears and rebuilds, including the spacers; apply() calls it only when the urgent
    // list changed. A click on a card emits orderOpened with its order id, which is 0 when the
    // order had none.
    clearLayout(m_urgentCards);
    QWidget *cards = m_urgentCards->parentWidget();
    if (urgent.isEmpty()) {
        m_urgentCards->addWidget(emptyCard(cards));
        return;
    }
    for (const DashboardUrgent &order : urgent) {
        auto *card = new UrgentCard(order, cards);
        const int orderId = order.orderId;
        connect(card, &CardButton::clicked, this, [this, orderId] { Q_EMIT orderOpened(orderId); });
        m_urgentCards->addWidget(card);
        // 10 below each card, less what its shadow takes.
        m_urgentCards->addSpacing(qMax(0, 10 - card::shadowMargins(card->cardStyle()).bottom()));
    }
}

void DashboardView::apply(const DashboardContent &content)
{
    // m_shown stays false until the first apply, so the first call fills every part even with
    // default-looking content.
    const bool first = !m_shown;
    if (!first && content == m_content)
        return;
    // The labels, KPIs and finance are always set. Pills, alerts and urgent cards are rebuilt only
    // when they differ from the last content, and m_rebuilds counts each such rebuild.
    m_greeting->setText(content.greeting);
    m_name->setText(content.displayName);
    m_today->setText(content.today);
    if (first || content.pills != m_content.pills) {
        showPills(content.pills);
        ++m_rebuilds;
    }
    for (const DashboardKpi &kpi : content.kpis)
        showKpi(kpi);
    if (first || content.alerts != m_content.alerts) {
        showAlerts(content.alerts);
        ++m_rebuilds;
    }
    showFinance(content.finance);
    if (first || content.urgent != m_content.urgent) {
        showUrgent(content.urgent);
        ++m_rebuilds;
    }
    // Stored only after the comparisons above, which read the previous content.
    m_content = content;
    m_shown = true;
}
