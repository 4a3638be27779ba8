#include "views/home/dashboard_blocks.h"

#include "support/dashboard_figures.h"
#include "support/money_text.h"
#include "support/same_list.h"
#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/avatar.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/labels.h"
#include "views/widgets/linear_progress.h"
#include "views/widgets/shades.h"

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

#include <cmath>

using namespace Qt::StringLiterals;

namespace dashboard_text {
namespace {

// "Commande #" and the order number, or the id when it has none.
QString orderNumber(const Order &order)
{
    if (order.ref)
        return *order.ref;
    return order.id ? QString::number(*order.id) : u"-"_s;
}

QString customerName(const Order &order)
{
    if (order.customer && order.customer->name)
        return *order.customer->name;
    return QString();
}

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
    QDate day;
    DashboardFigures figures;
};

std::optional<KeptFigures> &keptFigures()
{
    static std::optional<KeptFigures> kept;
    return kept;
}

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

void forgetFigures(const QList<Order> *heldOrders, const QList<Transaction> *heldTransactions)
{
    std::optional<KeptFigures> &kept = keptFigures();
    if (kept && heldOrders && heldTransactions && sameList(kept->orders, *heldOrders)
        && sameList(kept->transactions, *heldTransactions))
        return;
    kept.reset();
}

QString money(double amount)
{
    if (!std::isfinite(amount))
        amount = 0;
    // Unlike the list cards, the sign stays on a negative amount that rounds to zero.
    return (amount < 0 ? u"-"_s : QString()) + money_text::wholeUnits(std::fabs(amount));
}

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
    static const QLocale french(QLocale::French, QLocale::France);
    return french.toString(day, u"dddd d MMMM yyyy"_s);
}

DashboardContent make(const QList<Order> &orders, const QList<Transaction> &transactions, const QString &displayName,
                      const QDateTime &now)
{
    const DashboardFigures &figures = figuresOf(orders, transactions, now);
    DashboardContent content;

    content.greeting = greetingText(now.time().hour());
    content.displayName = displayName;
    content.today = formattedToday(figures.today);
    const int dueToday = int(figures.dueToday.size());
    if (dueToday > 0)
        content.pills.append(
            {QString::number(dueToday) + u" livraison"_s + plural(dueToday) + u" auj."_s, shades::red400});
    if (figures.overdue > 0)
        content.pills.append({QString::number(figures.overdue) + u" en retard"_s, shades::orange400});
    if (content.pills.isEmpty())
        content.pills.append({u"Tout est à jour ✓"_s, shades::green400});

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

    content.finance.balancePositive = figures.balance >= 0;
    content.finance.balance
        = (content.finance.balancePositive ? u"+"_s : QString()) + money(figures.balance) + u" FCFA"_s;
    content.finance.cashedIn = u"+"_s + money(figures.cashedIn) + u" FCFA"_s;
    content.finance.spent = u"-"_s + money(figures.spent) + u" FCFA"_s;
    if (figures.toCollect > 0)
        content.finance.toCollect = u"En attente : "_s + money(figures.toCollect) + u" FCFA à encaisser"_s;

    for (const Order *order : figures.urgent) {
        const UrgentCardFigures card = dashboard::urgentCard(*order, figures.today);
        DashboardUrgent urgent;
        urgent.orderId = order->id.value_or(0);
        const std::optional<QString> name = order->customer ? order->customer->name : std::nullopt;
        urgent.letter = avatar::letterOf(name);
        urgent.customerName = name.value_or(u"Client"_s);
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
        const QString number = order->ref ? *order->ref : u"#"_s + (order->id ? QString::number(*order->id) : u"-"_s);
        urgent.reference = u"Réf : "_s + number + u"  •  "_s + order->deliveryDate.value_or(u"-"_s);
        urgent.overdue = card.overdue;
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

template<typename Label = QLabel>
QLabel *label(const QString &objectName, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *text = new Label(parent);
    text->setObjectName(objectName);
    text->setTextFormat(Qt::PlainText);
    text->setFont(font);
    setTextColour(text, colour);
    return text;
}

// A one-line plain label measured once per text and font for the whole run rather than once per label: laying out
// the greeting's colour emoji decodes its picture again each time (a home page measured it twice).
class OnceMeasuredLabel final : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return measured(false); }
    QSize minimumSizeHint() const override { return measured(true); }

private:
    QSize measured(bool minimum) const
    {
        static QHash<QString, std::pair<QSize, QSize>> sizes; // by font and text: the size hint and the minimum
        ensurePolished(); // the font measured is the one shown
        const QString key = font().key() + QChar(u'\n') + text();
        auto found = sizes.constFind(key);
        if (found == sizes.cend())
            found = sizes.insert(key, {QLabel::sizeHint(), QLabel::minimumSizeHint()});
        return minimum ? found->second : found->first;
    }
};

// An icon-font glyph shown alone: painted, so that assistive technologies do not read the glyph's code.
IconBadge *glyph(char16_t icon, int size, const QColor &colour, QWidget *parent)
{
    return new IconBadge(icon, size, colour, Qt::transparent, size, 0, parent);
}

// The text, cut with an ellipsis only when it does not fit (eliding at the exact advance can cut a text that fits).
QString fitted(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

// The banner: a diagonal indigo gradient with rounded corners over an indigo glow.
class WelcomeBanner final : public QWidget
{
public:
    explicit WelcomeBanner(QWidget *parent) : QWidget(parent)
    {
        m_style.background = Qt::transparent;
        m_style.radius = 18;
        m_style.shadow = CardStyle::Shadow::Light;
        m_style.shadowColour = shades::withOpacity(colours::indigo, 0.35 * 2.5); // the layers are faint
    }
    QMargins shadow() const { return card::shadowMargins(m_style); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF shape = QRectF(rect()).marginsRemoved(shadow().toMarginsF());
        card::paint(painter, shape, m_style);
        QLinearGradient gradient(shape.topLeft(), shape.bottomRight());
        gradient.setColorAt(0, colours::indigo);
        gradient.setColorAt(1, QColor::fromRgba(0xFF3B5BDB));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(shape, m_style.radius, m_style.radius);
    }

private:
    CardStyle m_style;
};

// A row of the column that is not a card: inset by the room a card's shadow takes, so that edges line up.
QWidget *inset(QWidget *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(shadowRoom, 0, shadowRoom, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    return box;
}

CardStyle faintCard(qreal radius)
{
    CardStyle style;
    style.radius = radius;
    style.shadow = CardStyle::Shadow::Faint;
    return style;
}

void clearLayout(QLayout *layout)
{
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
    setObjectName(u"alertTile"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAlert(alert);
}

void AlertTile::setAlert(const DashboardAlert &alert)
{
    if (alert == m_alert && !accessibleName().isEmpty())
        return;
    m_alert = alert;
    setAccessibleName(alert.subtitle.isEmpty() ? alert.title : alert.title + u", "_s + alert.subtitle);
    updateGeometry();
    update();
}

QSize AlertTile::sizeHint() const
{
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
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(0.5, 0.5, width() - 1.0, height() - 8 - 1.0);
    painter.setBrush(shades::withOpacity(m_alert.colour, 0.06));
    painter.setPen(QPen(shades::withOpacity(m_alert.colour, m_alert.urgent ? 0.30 : 0.15), 1));
    painter.drawRoundedRect(shape, 12, 12);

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
    int y = textArea.top() + qMax(0, (textArea.height() - used) / 2);
    painter.setFont(titleFont);
    painter.setPen(shades::grey800);
    painter.drawText(QRect(textArea.left(), y, textArea.width(), titleMetrics.height()), Qt::AlignLeft,
                     fitted(titleMetrics, m_alert.title, textArea.width()));
    if (!m_alert.subtitle.isEmpty()) {
        y += titleMetrics.height();
        painter.setFont(subtitleFont);
        painter.setPen(shades::grey500);
        painter.drawText(QRect(textArea.left(), y, textArea.width(), subtitleMetrics.height()), Qt::AlignLeft,
                         fitted(subtitleMetrics, m_alert.subtitle, textArea.width()));
    }
}

DashboardView::DashboardView(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(u"dashboardScrollArea"_s);
    setAccessibleName(u"Tableau de bord"_s);
    setProperty("role", u"page"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *column = new QWidget(viewport());
    column->setObjectName(u"dashboardColumn"_s);
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(0);
    // The gaps are measured between the shapes, as drawn: a card's shadow takes part of them.
    const QMargins faint = card::shadowMargins(faintCard(14));
    auto *banner = static_cast<WelcomeBanner *>(welcomeBanner());
    const QMargins glow = banner->shadow();
    // 16 left and right and 32 below.
    layout->setContentsMargins(16 - shadowRoom, qMax(0, 16 - glow.top()), 16 - shadowRoom, 32);

    layout->addWidget(banner);
    layout->addSpacing(qMax(0, 20 - glow.bottom()));
    layout->addWidget(
        inset(sectionHeader(u"commandes"_s, u"Commandes"_s, icons::inventory2, colours::indigo, 1), column));
    layout->addSpacing(10 - faint.top());
    layout->addWidget(orderKpis());
    layout->addSpacing(20 - faint.bottom());

    m_alertsSection = alertsBlock();
    layout->addWidget(m_alertsSection);

    layout->addWidget(inset(
        sectionHeader(u"finances"_s, u"Finances du jour"_s, icons::accountBalanceWallet, colours::green, 4), column));
    layout->addSpacing(10 - faint.top());
    layout->addWidget(financeBlock());
    layout->addSpacing(20 - faint.bottom());

    layout->addWidget(
        inset(sectionHeader(u"urgent"_s, u"Commandes urgentes"_s, icons::schedule, colours::orange, 1), column));
    layout->addSpacing(10 - faint.top());
    auto *urgent = new QWidget(column);
    urgent->setObjectName(u"urgentOrders"_s);
    m_urgentCards = new QVBoxLayout(urgent);
    m_urgentCards->setContentsMargins(0, 0, 0, 0);
    m_urgentCards->setSpacing(0);
    layout->addWidget(urgent);
    layout->addStretch(1);

    setWidget(column);
}

QWidget *DashboardView::welcomeBanner()
{
    auto *banner = new WelcomeBanner(nullptr);
    banner->setObjectName(u"welcomeBanner"_s);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(banner->shadow() + QMargins(20, 20, 20, 20));
    row->setSpacing(12);

    auto *left = new QVBoxLayout();
    left->setSpacing(0);
    m_greeting
        = label<OnceMeasuredLabel>(u"greetingLabel"_s, fontOf(14, 400), shades::withOpacity(Qt::white, 0.80), banner);
    m_name = label(u"displayNameLabel"_s, fontOf(22, 800, -0.5), Qt::white, banner);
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
    clearLayout(m_pills);
    for (const DashboardPill &pill : pills)
        m_pills->addWidget(badge(pill), 0, Qt::AlignRight);
}

QWidget *DashboardView::badge(const DashboardPill &pill)
{
    auto *chip = new Chip(pill.text, ChipStyle::onBanner(pill.colour));
    chip->setObjectName(u"statusPill"_s);
    return chip;
}

QWidget *DashboardView::sectionHeader(const QString &key, const QString &title, char16_t icon, const QColor &colour,
                                      std::optional<int> tab)
{
    auto *header = new QWidget();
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

QWidget *DashboardView::orderKpis()
{
    auto *tiles = new QWidget();
    tiles->setObjectName(u"orderKpis"_s);
    auto *grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    // 10 between the tiles' shapes: their shadows' room counts in.
    const QMargins shadow = card::shadowMargins(faintCard(14));
    grid->setHorizontalSpacing(qMax(0, 10 - shadow.left() - shadow.right()));
    grid->setVerticalSpacing(qMax(0, 10 - shadow.top() - shadow.bottom()));
    const QStringList keys = {u"registered"_s, u"inProgress"_s, u"completed"_s, u"overdue"_s};
    for (int i = 0; i < keys.size(); ++i)
        grid->addWidget(kpiCard(keys.at(i)), i / 2, i % 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return tiles;
}

QWidget *DashboardView::kpiCard(const QString &key)
{
    auto *tile = new Card(faintCard(14));
    tile->setObjectName(key + u"KpiCard"_s);
    tile->setPadding(14);
    auto *row = new QHBoxLayout();
    row->setSpacing(10);
    KpiWidgets widgets;
    widgets.key = key;
    widgets.icon = new IconBadge(icons::assignment, 18, colours::blue, Qt::transparent, 34, 10, tile);
    row->addWidget(widgets.icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(0);
    widgets.value = label(key + u"KpiValueLabel"_s, fontOf(22, 800), colours::blue, tile);
    widgets.title = label(key + u"KpiTitleLabel"_s, fontOf(12, 600), shades::black87, tile);
    widgets.subtitle = new ElidedLabel(tile);
    widgets.subtitle->setObjectName(key + u"KpiSubtitleLabel"_s);
    widgets.subtitle->setTextFormat(Qt::PlainText);
    widgets.subtitle->setFont(fontOf(11, 400));
    setTextColour(widgets.subtitle, shades::grey500);
    texts->addWidget(widgets.value);
    texts->addWidget(widgets.title);
    texts->addWidget(widgets.subtitle);
    row->addLayout(texts, 1);
    tile->body()->addLayout(row);
    m_kpis.append(widgets);
    return tile;
}

void DashboardView::showKpi(const DashboardKpi &kpi)
{
    for (KpiWidgets &widgets : m_kpis) {
        if (widgets.key != kpi.key)
            continue;
        widgets.icon->setIcon(kpi.icon, kpi.colour, shades::withOpacity(kpi.colour, 0.10));
        widgets.value->setText(QString::number(kpi.value));
        setTextColour(widgets.value, kpi.colour);
        widgets.title->setText(kpi.title);
        if (widgets.subtitle->text() != kpi.subtitle) {
            widgets.subtitle->setText(kpi.subtitle);
            widgets.subtitle->update();
        }
    }
}

QWidget *DashboardView::alertsBlock()
{
    auto *section = new QWidget();
    section->setObjectName(u"alertsBlock"_s);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(shadowRoom, 0, shadowRoom, 0);
    column->setSpacing(0);
    column->addWidget(sectionHeader(u"alertes"_s, u"Alertes"_s, icons::notifications, shades::red400, std::nullopt));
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
    while (m_alertTiles.size() > alerts.size()) {
        AlertTile *tile = m_alertTiles.takeLast();
        m_alertRows->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_alertsSection->setVisible(!alerts.isEmpty());
}

QWidget *DashboardView::financeBlock()
{
    auto *block = new Card(faintCard(16));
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
    auto *divider = new QFrame(block);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(theme::sheet(u"background: @grey200; border: none;"_s));
    body->addWidget(divider);
    body->addSpacing(12);

    auto *split = new QHBoxLayout();
    split->setSpacing(0);
    split->addWidget(finSub(u"cashedIn"_s, u"Encaissé"_s, icons::arrowDownward, colours::green), 1);
    auto *rule = new QFrame(block);
    rule->setFixedSize(1, 32);
    rule->setStyleSheet(theme::sheet(u"background: @grey200; border: none;"_s));
    split->addWidget(rule, 0, Qt::AlignVCenter);
    split->addSpacing(16);
    split->addWidget(finSub(u"spent"_s, u"Dépensé"_s, icons::arrowUpward, colours::red), 1);
    body->addLayout(split);
    m_cashedIn = block->findChild<QLabel *>(u"cashedInLabel"_s);
    m_spent = block->findChild<QLabel *>(u"spentLabel"_s);

    CardStyle stripStyle;
    stripStyle.background = shades::orange50;
    stripStyle.border = shades::orange200;
    stripStyle.radius = 8;
    stripStyle.shadow = CardStyle::Shadow::None;
    auto *strip = new Card(stripStyle, block);
    strip->setObjectName(u"toCollectStrip"_s);
    strip->setPadding(QMargins(12, 8, 12, 8));
    auto *stripRow = new QHBoxLayout();
    stripRow->setSpacing(8);
    stripRow->addWidget(glyph(icons::schedule, 14, shades::orange700, strip));
    m_toCollect = label(u"toCollectLabel"_s, fontOf(12, 500), shades::orange800, strip);
    m_toCollect->setWordWrap(true);
    stripRow->addWidget(m_toCollect, 1);
    strip->body()->addLayout(stripRow);
    m_toCollectStrip = new QWidget(block);
    auto *stripBox = new QVBoxLayout(m_toCollectStrip);
    stripBox->setContentsMargins(0, 12, 0, 0);
    stripBox->addWidget(strip);
    m_toCollectStrip->hide();
    body->addWidget(m_toCollectStrip);
    return block;
}

QWidget *DashboardView::finSub(const QString &key, const QString &text, char16_t icon, const QColor &colour)
{
    auto *column = new QWidget();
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

QWidget *DashboardView::urgentCard(const DashboardUrgent &urgent)
{
    CardStyle style = faintCard(14);
    style.border = urgent.overdue ? shades::red200 : shades::grey100;
    auto *card = new CardButton(style);
    card->setObjectName(u"urgentOrderCardButton"_s);
    card->setPadding(13);
    QStringList spoken = {urgent.customerName, urgent.chipText, urgent.reference, urgent.total};
    if (urgent.progress)
        spoken.append(QString::number(std::lround(*urgent.progress * 100)) + u" % payé"_s);
    card->setAccessibleName(spoken.join(u", "_s));

    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    AvatarStyle avatarStyle;
    avatarStyle.radius = 19;
    avatarStyle.fill = shades::withOpacity(colours::indigo, 0.10);
    avatarStyle.letter = colours::indigo;
    avatarStyle.pixelSize = 13;
    auto *avatar = new Avatar(avatarStyle, card);
    avatar->setObjectName(u"urgentAvatar"_s);
    avatar->setLetter(urgent.letter);
    row->addWidget(avatar, 0, Qt::AlignVCenter);

    auto *middle = new QVBoxLayout();
    middle->setSpacing(0);
    auto *nameRow = new QHBoxLayout();
    nameRow->setSpacing(6);
    auto *name = new ElidedLabel(card);
    name->setObjectName(u"urgentNameLabel"_s);
    name->setTextFormat(Qt::PlainText);
    name->setFont(fontOf(13, 600));
    setTextColour(name, shades::black87);
    name->setText(urgent.customerName);
    nameRow->addWidget(name, 1);
    ChipStyle chipStyle = ChipStyle::tinted(urgent.chipColour);
    auto *chip = new Chip(urgent.chipText, chipStyle, card);
    chip->setObjectName(u"urgentDueChip"_s);
    nameRow->addWidget(chip, 0, Qt::AlignVCenter);
    middle->addLayout(nameRow);
    middle->addSpacing(2);
    auto *reference = new ElidedLabel(card);
    reference->setObjectName(u"urgentReferenceLabel"_s);
    reference->setTextFormat(Qt::PlainText);
    reference->setFont(fontOf(11, 400));
    setTextColour(reference, urgent.overdue ? shades::red400 : shades::grey500);
    reference->setText(urgent.reference);
    middle->addWidget(reference);
    if (urgent.progress) {
        middle->addSpacing(6);
        LinearProgressStyle barStyle;
        barStyle.height = 4;
        barStyle.radius = 4;
        barStyle.track = shades::grey200;
        barStyle.fill = *urgent.progress >= 1 ? colours::green : colours::orange;
        auto *bar = new LinearProgressBar(barStyle, card);
        bar->setObjectName(u"urgentProgressBar"_s);
        bar->setAccessibleName(u"Paiement"_s);
        bar->setFraction(*urgent.progress);
        middle->addWidget(bar);
    }
    row->addLayout(middle, 1);

    auto *right = new QVBoxLayout();
    right->setSpacing(0);
    QLabel *total = label(u"urgentTotalLabel"_s, fontOf(13, 700), colours::indigo, card);
    total->setText(urgent.total);
    right->addWidget(total, 0, Qt::AlignRight);
    right->addWidget(glyph(icons::chevronRight, 17, shades::grey400, card), 0, Qt::AlignRight);
    row->addLayout(right);
    card->body()->addLayout(row);

    const int orderId = urgent.orderId;
    connect(card, &CardButton::clicked, this, [this, orderId] { Q_EMIT orderOpened(orderId); });

    // 10 below each card, less what its shadow takes.
    auto *spaced = new QWidget();
    auto *box = new QVBoxLayout(spaced);
    box->setContentsMargins(0, 0, 0, qMax(0, 10 - card::shadowMargins(style).bottom()));
    box->addWidget(card);
    return spaced;
}

QWidget *DashboardView::emptyCard()
{
    auto *card = new Card(faintCard(14));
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
    clearLayout(m_urgentCards);
    if (urgent.isEmpty()) {
        m_urgentCards->addWidget(emptyCard());
        return;
    }
    for (const DashboardUrgent &order : urgent)
        m_urgentCards->addWidget(urgentCard(order));
}

void DashboardView::apply(const DashboardContent &content)
{
    const bool first = !m_shown;
    if (!first && content == m_content)
        return;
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
    m_content = content;
    m_shown = true;
}
