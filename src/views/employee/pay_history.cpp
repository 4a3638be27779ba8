/*
 * Shows an employee's pay history as painted rows in one list view. PayHistoryModel keeps the
 * transactions and the order historyOrder gives them. It computes a cheap PayRowShape for every
 * row at once, and builds a row's PayRow texts only when rowAt first asks for it.
 * PayHistoryDelegate turns a shape into a height and a PayRow into pixels, caching fonts and line
 * heights per list font. PayHistoryList sizes itself to the sum of those heights, so the page
 * around it does the scrolling: wheel events and scrollTo are passed on to the nearest
 * QScrollArea.
 */
#include "views/employee/pay_history.h"

#include "domain/employee_figures.h"
#include "domain/transaction_figures.h"
#include "support/money_text.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/linear_progress.h"
#include "views/widgets/list_row_painting.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The amounts of a row, and what they decide.
struct PayAmounts
{
    // Both values go through employee_figures::amountOf, so the shape and the texts judge the same
    // numbers.
    explicit PayAmounts(const Transaction &transaction)
        : amount(employee_figures::amountOf(transaction.amount)),
          paid(employee_figures::amountOf(transaction.paidAmount))
    {
    }
    double amount;
    double paid;
    // With amount 10000 and paid 4000 both tests hold: the row shows "/ 10000" and a bar at 0.4.
    // Paid 12000 shows the amount but no bar. Amount 0 with paid 0 shows neither.
    bool showsAmount() const { return paid != amount; }
    bool showsBar() const { return amount > 0 && paid < amount; }
};

bool listsInstalments(const Transaction &transaction)
{
    // Instalment lines appear only from two payments on; a missing payment list counts as none.
    return transaction.payments && transaction.payments->size() >= 2;
}

} // namespace

// Uses the same PayAmounts and listsInstalments tests as PayRow::of. If the two ever disagreed,
// the height from sizeHint would not fit what paint draws.
PayRowShape PayRowShape::of(const Transaction &transaction)
{
    const PayAmounts amounts(transaction);
    PayRowShape shape;
    shape.notes = transaction.notes && !transaction.notes->isEmpty();
    shape.amount = amounts.showsAmount();
    shape.bar = amounts.showsBar();
    // Three payments give instalments == 3, so three instalment lines are counted in the height.
    shape.instalments = listsInstalments(transaction) ? int(transaction.payments->size()) : 0;
    return shape;
}

PayRow PayRow::of(const Transaction &transaction)
{
    const PayAmounts amounts(transaction);
    PayRow row;
    // An absent date or status shows "-". Absent notes become an empty string, which paint and the
    // tooltip both take as no notes line.
    row.date = transaction.transactionDate.value_or(u"-"_s);
    row.notes = transaction.notes.value_or(QString());
    row.paid = money_text::wholeFcfa(amounts.paid);
    if (amounts.showsAmount())
        row.amount = u"/ "_s + money_text::wholeUnits(amounts.amount);
    const transaction_figures::StatusLook status = transaction_figures::tileStatus(transaction.status);
    row.statusLabel = transaction.status ? status.label : u"-"_s;
    // The colour comes from tileStatus even without a status; only the label falls back to "-".
    row.statusColour = colours::of(status.tone);
    if (amounts.showsBar())
        row.fraction = amounts.paid / amounts.amount;
    if (listsInstalments(transaction)) {
        row.instalments.reserve(transaction.payments->size());
        for (const PaymentInstallment &payment : *transaction.payments)
            row.instalments.append({payment.paymentDate.value_or(u"-"_s), payment.paymentMethod,
                                    money_text::wholeFcfa(employee_figures::amountOf(payment.amountPaid))});
    }
    return row;
}

QString PayRow::accessibleText() const
{
    QStringList parts{date};
    if (!notes.isEmpty())
        parts.append(notes);
    // Example: the date, the notes, "4000 FCFA / 10000", the status label, then "date method 3000
    // FCFA" for each listed instalment, all joined by ", ".
    parts.append(amount ? paid + u' ' + *amount : paid);
    parts.append(statusLabel);
    for (const Instalment &instalment : instalments)
        parts.append(instalment.method ? instalment.date + u' ' + *instalment.method + u' ' + instalment.amount
                                       : instalment.date + u' ' + instalment.amount);
    return parts.join(u", "_s);
}

PayHistoryModel::PayHistoryModel(QObject *parent) : QAbstractListModel(parent) { }

void PayHistoryModel::setTransactions(const QList<Transaction> &transactions)
{
    // The reset brackets the swap so views drop their cached row positions and heights before the
    // new list is read.
    beginResetModel();
    m_transactions = transactions;
    // m_order holds positions into m_transactions, so the list itself stays in the order it came
    // in.
    m_order = employee_figures::historyOrder(m_transactions);
    m_shapes.clear();
    m_shapes.reserve(m_order.size());
    for (const qsizetype position : m_order)
        m_shapes.push_back(PayRowShape::of(m_transactions.at(position)));
    // Every row's texts are dropped here and rebuilt lazily by rowAt; only the shapes are computed
    // up front.
    m_rows.assign(m_order.size(), std::nullopt);
    endResetModel();
}

int PayHistoryModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_order.size());
}

QVariant PayHistoryModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range rows return an empty value, so rowAt below is reached only with a valid row.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return rowAt(index.row()).date;
    case Qt::AccessibleTextRole:
        return rowAt(index.row()).accessibleText();
    case Qt::ToolTipRole: // the whole of notes too long for their line
        // A row without notes gives no tooltip at all rather than an empty one.
        return rowAt(index.row()).notes.isEmpty() ? QVariant() : QVariant(rowAt(index.row()).notes);
    default:
        return {};
    }
}

const PayRow &PayHistoryModel::rowAt(int row) const
{
    // rowAt is const but fills the mutable cache. Callers must pass a row below rowCount, as data
    // checks before calling.
    std::optional<PayRow> &shown = m_rows[std::size_t(row)];
    if (!shown)
        shown = PayRow::of(m_transactions.at(m_order[std::size_t(row)]));
    return *shown;
}

namespace {

constexpr int rowGap = 8; // above every row but the first
constexpr int radius = 10;
// rowHeight and paint both use these margins, which keeps the height and the drawing in agreement.
constexpr QMargins padding(12, 10, 12, 10);
// The payments badge is square, and its side is also the least height of a row's first line.
constexpr int badgeSide = 34;
constexpr int columnGap = 10;
constexpr int lineGap = 2; // between the lines of the texts and of the figures
constexpr int blockGap = 8; // between the first line, the bar and the instalment lines
constexpr int barHeight = 5;
constexpr int instalmentIcon = 14;
constexpr int instalmentGap = 6;

ChipStyle statusPill(const QColor &colour)
{
    // A tinted chip in the status colour at 11 px, used both to measure and to paint the pill.
    ChipStyle style = ChipStyle::tinted(colour);
    style.pixelSize = 11;
    return style;
}

ChipStyle methodTag()
{
    return ChipStyle::solid(shades::grey700, shades::grey200);
}

} // namespace

// The fonts and line heights of a row, from the list's font.
struct PayHistoryDelegate::Metrics
{
    // The pill and tag heights are measured on a sample "-" label, so one height serves every row.
    // An instalment line is as tall as its text or its method tag, whichever is taller.
    explicit Metrics(const QFont &base)
        : date(row_painting::font(base, 14, QFont::Bold)), notes(row_painting::font(base, 12)),
          instalmentAmount(row_painting::font(base, 12, QFont::DemiBold)), dateMetrics(date), notesMetrics(notes),
          instalmentAmountMetrics(instalmentAmount), dateHeight(dateMetrics.height()),
          smallHeight(notesMetrics.height()), pillHeight(chip::sizeFor(u"-"_s, statusPill(Qt::black)).height()),
          instalmentHeight(std::max(smallHeight, chip::sizeFor(u"-"_s, methodTag()).height()))
    {
    }
    QFont date; // the date and the paid amount
    QFont notes; // the notes, "/ amount", the instalments' dates
    QFont instalmentAmount;
    QFontMetrics dateMetrics, notesMetrics, instalmentAmountMetrics;
    int dateHeight, smallHeight, pillHeight, instalmentHeight;

    // The right column is as wide as its widest item: the paid amount, "/ amount" or the status
    // pill.
    int figuresWidth(const PayRow &row) const
    {
        int width = dateMetrics.horizontalAdvance(row.paid);
        if (row.amount)
            width = std::max(width, notesMetrics.horizontalAdvance(*row.amount));
        return std::max(width, chip::sizeFor(row.statusLabel, statusPill(row.statusColour)).width());
    }
    // The first line is the tallest of the badge, the date-and-notes column and the figures
    // column. With dateHeight 20, smallHeight 16, pillHeight 22, and both notes and an amount,
    // texts is 38 and figures is 20+2+16+2+22 = 62, so the result is 62.
    int firstLineHeight(const PayRowShape &shape) const
    {
        const int texts = dateHeight + (shape.notes ? lineGap + smallHeight : 0);
        const int figures = dateHeight + (shape.amount ? lineGap + smallHeight : 0) + lineGap + pillHeight;
        return std::max({badgeSide, texts, figures});
    }
};

PayHistoryDelegate::PayHistoryDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

PayHistoryDelegate::~PayHistoryDelegate() = default;

const PayHistoryDelegate::Metrics &PayHistoryDelegate::metricsFor(const QFont &font) const
{
    // The metrics are rebuilt only when the list's font changes, so sizeHint and paint do not
    // remeasure on every call.
    if (!m_metrics || m_metricsFont != font) {
        m_metrics = std::make_unique<Metrics>(font);
        m_metricsFont = font;
    }
    return *m_metrics;
}

int PayHistoryDelegate::rowHeight(const PayRowShape &shape, bool first, const QFont &font) const
{
    const Metrics &metrics = metricsFor(font);
    // Example for a row that is not first, with a bar and two instalments, a first line of 62 and
    // instalmentHeight 18: 8+10+62+10+(8+5)+2×(8+18) = 155. paint must place the same gaps in the
    // same order.
    return (first ? 0 : rowGap) + padding.top() + metrics.firstLineHeight(shape) + padding.bottom()
        + (shape.bar ? blockGap + barHeight : 0) + shape.instalments * (blockGap + metrics.instalmentHeight);
}

QSize PayHistoryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Heights come from shapes alone, so sizing every row builds no PayRow texts.
    const auto *model = qobject_cast<const PayHistoryModel *>(index.model());
    if (!model)
        return QSize(0, 0);
    return QSize(0, rowHeight(model->shapeAt(index.row()), index.row() == 0, option.font));
}

void PayHistoryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const PayHistoryModel *>(index.model());
    if (!model)
        return;
    // Only painted rows reach rowAt, so texts are built just for the rows the page actually shows.
    const PayRow &row = model->rowAt(index.row());
    const Metrics &metrics = metricsFor(option.font);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    // The gap above every row but the first is left unpainted, matching the rowGap that rowHeight
    // adds.
    const QRect box = option.rect.adjusted(0, index.row() > 0 ? rowGap : 0, 0, 0);
    CardStyle frame;
    frame.background = shades::grey50;
    frame.border = shades::grey200;
    frame.radius = radius;
    frame.shadow = CardStyle::Shadow::None;
    card::paint(*painter, box, frame);
    if (option.state & QStyle::State_HasFocus)
        row_painting::focusRing(*painter, box, radius, colours::indigo);

    const QRect inner = box.marginsRemoved(padding);
    IconBadge::paint(*painter, QRect(inner.left(), inner.top(), badgeSide, badgeSide), icons::payments, 18,
                     colours::green, shades::withOpacity(colours::green, 0.10), 8);

    // The figures, aligned right: paid, "/ amount", the status pill.
    const int figuresWidth = std::min(metrics.figuresWidth(row), std::max(0, inner.width() - badgeSide - columnGap));
    // The figures width is clamped to what is left beside the badge, so on a narrow row the texts
    // can end up with zero width.
    const int figuresLeft = inner.right() + 1 - figuresWidth;
    int y = inner.top();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    row_painting::text(*painter, QRect(figuresLeft, y, figuresWidth, metrics.dateHeight), row.paid, metrics.date,
                       colours::green, right);
    y += metrics.dateHeight + lineGap;
    if (row.amount) {
        row_painting::text(*painter, QRect(figuresLeft, y, figuresWidth, metrics.smallHeight), *row.amount,
                           metrics.notes, shades::grey600, right);
        y += metrics.smallHeight + lineGap;
    }
    const ChipStyle pill = statusPill(row.statusColour);
    const QSize pillSize = chip::sizeFor(row.statusLabel, pill);
    // The pill is right-aligned and cut to the column width when its label is wider.
    const int pillWidth = std::min(pillSize.width(), figuresWidth);
    chip::paint(*painter, QRect(inner.right() + 1 - pillWidth, y, pillWidth, pillSize.height()), row.statusLabel, pill);

    // The date, and the notes under it.
    const int textsLeft = inner.left() + badgeSide + columnGap;
    // The date and notes get whatever lies between the badge and the figures, never a negative
    // width.
    const int textsWidth = std::max(0, figuresLeft - columnGap - textsLeft);
    row_painting::text(*painter, QRect(textsLeft, inner.top(), textsWidth, metrics.dateHeight), row.date, metrics.date,
                       shades::black87);
    if (!row.notes.isEmpty())
        row_painting::text(
            *painter, QRect(textsLeft, inner.top() + metrics.dateHeight + lineGap, textsWidth, metrics.smallHeight),
            row.notes, metrics.notes, shades::grey600);

    // The bar and instalments start below the first line's full height taken from the shape, not
    // where the figures ended, so their place matches rowHeight.
    y = inner.top() + metrics.firstLineHeight(model->shapeAt(index.row()));
    if (row.fraction) {
        y += blockGap;
        LinearProgressStyle bar;
        bar.height = barHeight;
        bar.radius = 3;
        bar.fill = colours::orange;
        linear_progress::paint(*painter, QRectF(inner.left(), y, inner.width(), barHeight), *row.fraction, bar);
        y += barHeight;
    }

    const ChipStyle tag = methodTag();
    for (const PayRow::Instalment &instalment : row.instalments) {
        y += blockGap;
        const int height = metrics.instalmentHeight;
        const int amountWidth = metrics.instalmentAmountMetrics.horizontalAdvance(instalment.amount);
        row_painting::text(*painter, QRect(inner.right() + 1 - amountWidth, y, amountWidth, height), instalment.amount,
                           metrics.instalmentAmount, shades::grey800, right);
        // The amount is laid out first at the right; the date and method share the rest, less a
        // gap.
        const QRect left(inner.left(), y, std::max(0, inner.width() - amountWidth - instalmentGap), height);
        const int used = row_painting::iconText(*painter, left, icons::chevronRight, instalmentIcon, shades::grey500,
                                                instalment.date, metrics.notes, shades::grey600, instalmentGap);
        if (instalment.method) {
            const QSize tagSize = chip::sizeFor(*instalment.method, tag);
            const int tagLeft = left.left() + used + instalmentGap;
            // The method tag starts after the icon and date that iconText reports as used. It
            // shrinks to the room left and is skipped when none remains.
            const int tagWidth = std::min(tagSize.width(), std::max(0, left.right() + 1 - tagLeft));
            if (tagWidth > 0)
                chip::paint(*painter, QRect(tagLeft, y + (height - tagSize.height()) / 2, tagWidth, tagSize.height()),
                            *instalment.method, tag);
        }
        y += height;
    }
    // Undoes the render hints set above before the next delegate paints.
    painter->restore();
}

PayHistoryList::PayHistoryList(QWidget *parent)
    : QListView(parent), m_model(new PayHistoryModel(this)), m_delegate(new PayHistoryDelegate(this))
{
    setObjectName(u"payHistoryListView"_s);
    setAccessibleName(u"Historique des paiements"_s);
    setFrameShape(QFrame::NoFrame);
    // The page scrolls, not the list: it is as high as its rows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setResizeMode(QListView::Adjust);
    setLayoutMode(QListView::SinglePass);
    // A fixed vertical policy, with sizeHint equal to all rows' heights, makes the list exactly as
    // tall as its content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setUniformItemSizes(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QListView { background: transparent; }"_s);
    setItemDelegate(m_delegate);
    setModel(m_model);
}

void PayHistoryList::setTransactions(const QList<Transaction> &transactions)
{
    m_model->setTransactions(transactions);
    // Asks the enclosing layout to read the new total height from sizeHint.
    updateGeometry();
}

QSize PayHistoryList::sizeHint() const
{
    int height = 0;
    const int rows = m_model->rowCount();
    // Sums every row's height in the list's own font, row by row, as the delegate's sizeHint does.
    for (int row = 0; row < rows; ++row)
        height += m_delegate->rowHeight(m_model->shapeAt(row), row == 0, font());
    // The width 200 is only a hint; the expanding horizontal policy lets the layout give more or
    // less.
    return QSize(200, height);
}

QSize PayHistoryList::minimumSizeHint() const
{
    // No least width, but the list is never shorter than all its rows.
    return QSize(0, sizeHint().height());
}

QScrollArea *PayHistoryList::page() const
{
    for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
        // Takes the nearest ancestor scroll area that has a content widget, the page the list
        // scrolls with.
        if (auto *page = qobject_cast<QScrollArea *>(above); page && page->widget())
            return page;
    }
    return nullptr;
}

void PayHistoryList::wheelEvent(QWheelEvent *event)
{
    if (QScrollArea *around = page()) {
        // The wheel goes to the page's vertical scroll bar. Only when no such page exists does the
        // list handle the wheel itself.
        QCoreApplication::sendEvent(around->verticalScrollBar(), event);
        return;
    }
    QListView::wheelEvent(event);
}

void PayHistoryList::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QListView::scrollTo(index, hint);
    // The page around the list brings the row into view.
    QScrollArea *around = page();
    // The base call still runs first; the page is scrolled only when one exists and the row has a
    // valid rectangle.
    const QRect shown = visualRect(index);
    if (!around || !shown.isValid())
        return;
    // The row's centre is mapped into the page's content widget. ensureVisible then uses a
    // vertical margin of half the row plus rowGap, bringing the whole row and its gap into view.
    const QPoint centre = viewport()->mapTo(around->widget(), shown.center());
    around->ensureVisible(centre.x(), centre.y(), 0, shown.height() / 2 + rowGap);
}
