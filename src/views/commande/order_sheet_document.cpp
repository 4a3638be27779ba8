#include "views/commande/order_sheet_document.h"

#include "providers/transaction_provider.h"
#include "providers/user_provider.h"
#include "services/api_core.h"
#include "support/decimal.h"

#include <QBuffer>
#include <QDate>
#include <QDebug>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QRegularExpression>
#include <QTextOption>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

using namespace Qt::StringLiterals;

namespace order_sheet {

namespace {

// A metric twin of the standard sans-serif PDF face, embedded in the file as a subset.
const QString family = u"Liberation Sans"_s;

// Sizes are given in points; the painter's unit is the point.
QFont sheetFont(int points, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(points);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const QColor headerGrey(224, 224, 224);

// A block of lines centred on one another, as the header's middle and right parts are.
struct Line
{
    QString text;
    QFont font;
    double spaceBefore = 0;
    int maxLines = 0; // wrapped within the part's width up to this many lines; 0: as many as it takes
    double sidePadding = 0;
};

QTextOption wrapping(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

double lineHeight(QPainter &painter, const Line &line, double width)
{
    painter.setFont(line.font);
    const QFontMetricsF metrics = painter.fontMetrics();
    if (line.text.isEmpty())
        return metrics.height();
    const QRectF needed = painter.boundingRect(QRectF(0, 0, std::max(1.0, width - 2 * line.sidePadding), 1e6),
                                               line.text, wrapping(Qt::AlignHCenter | Qt::AlignTop));
    if (line.maxLines <= 0)
        return needed.height();
    const double most = metrics.lineSpacing() * (line.maxLines - 1) + metrics.height();
    return std::min(needed.height(), most);
}

double naturalWidth(QPainter &painter, const QList<Line> &lines)
{
    double widest = 0;
    for (const Line &line : lines) {
        painter.setFont(line.font);
        // A point of slack: the wrapping measures a little wider than the advance.
        widest = std::max(widest,
                          std::ceil(painter.fontMetrics().horizontalAdvance(line.text)) + 1 + 2 * line.sidePadding);
    }
    return widest;
}

double blockHeight(QPainter &painter, const QList<Line> &lines, double width)
{
    double height = 0;
    for (const Line &line : lines)
        height += line.spaceBefore + lineHeight(painter, line, width);
    return height;
}

void paintBlock(QPainter &painter, const QList<Line> &lines, const QRectF &box)
{
    double y = box.top();
    for (const Line &line : lines) {
        y += line.spaceBefore;
        const double height = lineHeight(painter, line, box.width());
        const QRectF area(box.left() + line.sidePadding, y, box.width() - 2 * line.sidePadding, height);
        painter.save();
        painter.setClipRect(area.adjusted(-1, 0, 1, 0.5), Qt::IntersectClip);
        painter.setFont(line.font);
        painter.drawText(area, line.text, wrapping(Qt::AlignHCenter | Qt::AlignTop));
        painter.restore();
        y += height;
    }
}

// The text wrapped in `width` at the top of its area: how tall it is, and painting it.
double textHeight(QPainter &painter, const QString &text, const QFont &font, double width, Qt::Alignment align)
{
    painter.setFont(font);
    return painter.boundingRect(QRectF(0, 0, width, 1e6), text, wrapping(align | Qt::AlignTop)).height();
}

double paintText(QPainter &painter, const QString &text, const QFont &font, const QRectF &area, Qt::Alignment align)
{
    const double height = textHeight(painter, text, font, area.width(), align);
    painter.setFont(font);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), height), text, wrapping(align | Qt::AlignTop));
    return height;
}

// The sheet's pages as they fill, from the top of the text area down: what does not fit above the bottom margin
// goes on to a new page of the same layout.
class Pages
{
public:
    Pages(QPainter &painter, QPagedPaintDevice &device) : m_painter(painter), m_device(device) { }

    QPainter &painter() { return m_painter; }
    double y() const { return m_y; }
    void advance(double height)
    {
        m_y += height;
        m_blank = false;
    }

    // Makes room for a block `height` tall after `space`: on this page when it fits, else at the top of the next
    // (no space there). A page holding nothing yet keeps even a block taller than itself, which no page could hold.
    // Returns whether a new page was started.
    bool makeRoom(double space, double height)
    {
        if (m_blank)
            return false;
        if (m_y + space + height <= pageHeight - margin) {
            m_y += space;
            return false;
        }
        m_device.newPage();
        m_y = margin;
        m_blank = true;
        return true;
    }

private:
    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    double m_y = margin;
    bool m_blank = true;
};

// A table as wide as the text area under its bold title: a 1-point black border around every cell, the bold header
// row on light grey, cells in 9-point type with 4 points of space on each side. The title, the header row and the
// first row stay together; a table that goes on to a new page starts it with its header row again.
void paintTable(Pages &pages, double space, const QString &title, const QList<double> &shares,
                const QStringList &header, const QList<QStringList> &rows)
{
    constexpr double padding = 4;
    constexpr double titleSpace = 5;
    QPainter &painter = pages.painter();
    const double left = margin;
    const double width = pageWidth - 2 * margin;
    QList<double> widths;
    for (double share : shares)
        widths.append(share * width);
    const QFont regular = sheetFont(9);
    const QFont bold = sheetFont(9, true);
    const QTextOption option = wrapping(Qt::AlignLeft | Qt::AlignTop);

    auto heightOf = [&](const QStringList &cells, bool isHeader) {
        painter.setFont(isHeader ? bold : regular);
        double height = painter.fontMetrics().height();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QRectF room(0, 0, std::max(1.0, widths.at(i) - 2 * padding), 1e6);
            height = std::max(height, painter.boundingRect(room, cells.at(i), option).height());
        }
        return height + 2 * padding;
    };
    auto paintRow = [&](const QStringList &cells, bool isHeader, double height) {
        painter.save();
        QPen border(Qt::black);
        border.setWidthF(1);
        border.setJoinStyle(Qt::MiterJoin);
        painter.setPen(border);
        painter.setBrush(Qt::NoBrush);
        painter.setFont(isHeader ? bold : regular);
        double x = left;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QRectF cell(x, pages.y(), widths.at(i), height);
            if (isHeader)
                painter.fillRect(cell, headerGrey);
            painter.drawRect(cell);
            painter.drawText(cell.adjusted(padding, padding, -padding, -padding), cells.at(i), option);
            x += widths.at(i);
        }
        painter.restore();
        pages.advance(height);
    };

    const QFont titleFont = sheetFont(10, true);
    const double titleHeight = textHeight(painter, title, titleFont, width, Qt::AlignLeft);
    const double headerHeight = heightOf(header, true);
    const double firstHeight = rows.isEmpty() ? 0 : heightOf(rows.first(), false);
    pages.makeRoom(space, titleHeight + titleSpace + headerHeight + firstHeight);
    pages.advance(paintText(painter, title, titleFont, QRectF(left, pages.y(), width, 0), Qt::AlignLeft));
    pages.advance(titleSpace);
    paintRow(header, true, headerHeight);
    for (const QStringList &row : rows) {
        const double height = heightOf(row, false);
        if (pages.makeRoom(0, height))
            paintRow(header, true, headerHeight);
        paintRow(row, false, height);
    }
}

// A line of text after `space`, on this page when it fits, else at the top of the next.
void paintLine(Pages &pages, double space, const QString &text, const QFont &font, Qt::Alignment align)
{
    const double width = pageWidth - 2 * margin;
    pages.makeRoom(space, textHeight(pages.painter(), text, font, width, align));
    pages.advance(paintText(pages.painter(), text, font, QRectF(margin, pages.y(), width, 0), align));
}

QString orPlaceholder(const OptionalText &value, const QString &placeholder)
{
    return value ? *value : placeholder;
}

} // namespace

std::optional<QString> creationText(QStringView iso)
{
    static const QRegularExpression form(
        u"^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?)?(?: ?(?:Z|[+-]\\d{2}(?::?\\d{2})?))?$"_s);
    const QRegularExpressionMatch match = form.match(iso.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt());
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return day.toString(u"dd/MM/yyyy"_s) + u" à "_s + time.toString(u"HH:mm"_s);
}

Content contentOf(const Order &order, const std::optional<User> &user, const QList<Transaction> *transactions)
{
    Content content;
    const Atelier workshop = user && user->atelier ? *user->atelier : Atelier();
    content.workshopName = orPlaceholder(workshop.name, u"Nom de Société"_s);
    content.workshopDescription = orPlaceholder(workshop.description, u"Description de Société."_s);
    content.workshopPhone = orPlaceholder(workshop.phone, u"+xxx xx xx xx xx ..."_s);
    content.workshopAddress = orPlaceholder(workshop.address, u"Ville, Pays"_s);
    content.ref = orPlaceholder(order.ref, u"Lxx-xxxx"_s);
    content.createdAt = order.createdAt ? creationText(*order.createdAt).value_or(QString()) : QString();
    content.deliveryDate = order.deliveryDate.value_or(QString());
    const Customer customer = order.customer ? *order.customer : Customer();
    content.customerName = orPlaceholder(customer.name, u"Mx XXX"_s);
    content.customerPhone = orPlaceholder(customer.phone, u"XXXX XX XXX"_s);
    content.items = order.orderItems.value_or(QList<OrderItem>());
    content.currency = u"XOF"_s;
    if (transactions && order.id) {
        const auto found = std::find_if(transactions->begin(), transactions->end(), [&order](const Transaction &t) {
            return t.relatedType == u"Order"_s && t.relatedId == order.id;
        });
        if (found != transactions->end()) {
            content.payments = found->payments.value_or(QList<PaymentInstallment>());
            content.currency = found->currency.value_or(u"XOF"_s);
        }
    }
    content.total = order.totalCost ? decimal::readOrZero(*order.totalCost) : 0.0;
    return content;
}

QCoro::Task<QImage> fetchLogo(OptionalText path, const QObject *scope)
{
    const bool scoped = scope != nullptr;
    const QPointer<const QObject> watched(scope);
    if (!path || path->isEmpty())
        co_return QImage();
    const std::optional<QUrl> address = api::pictureAddress(*path);
    if (!address) {
        qWarning().noquote() << u"Erreur logo : adresse refusée"_s;
        co_return QImage();
    }
    // A named builder: a lambda made inside the awaited expression would be destroyed twice by this compiler.
    std::function<api::Request(const api::Session &)> build
        = [url = *address](const api::Session &) { return api::pictureRequest(url); };
    try {
        const api::Answer answer = co_await api::exchange(api::Needs::Nothing, build);
        if (answer.status != 200 || (scoped && !watched))
            co_return QImage();
        co_return QImage::fromData(answer.body);
    } catch (const std::exception &error) {
        // Once its screen has gone, nobody waits for the logo: however its request ended, there is nothing to say.
        if (!scoped || watched)
            qWarning().noquote() << u"Erreur logo : "_s + QString::fromUtf8(error.what());
    }
    co_return QImage();
}

QCoro::Task<Content> collect(Order order, const QObject *scope)
{
    const UserState &user = userProvider().state();
    const std::optional<User> signedIn = user.value() ? *user.value() : std::nullopt;
    const AsyncValue<QList<Transaction>> &transactions = transactionProvider().state();
    Content content = contentOf(order, signedIn, transactions.value());
    const OptionalText logo = signedIn && signedIn->atelier ? signedIn->atelier->logo : std::nullopt;
    content.logo = co_await fetchLogo(logo, scope);
    co_return content;
}

void paint(QPainter &painter, QPagedPaintDevice &device, const Content &content)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    const double left = margin;
    const double width = pageWidth - 2 * margin;
    const double y = margin;

    // The header: logo, workshop, order, spread across the width and centred on one another; without a logo its
    // part stays, empty, at the left edge.
    constexpr double logoSide = 90;
    const QList<Line> order{
        {u"Commande N°: "_s + content.ref, sheetFont(10, true)},
        {u"Date: "_s + content.createdAt, sheetFont(10)},
        {u"Livraison prévue: "_s + content.deliveryDate, sheetFont(10), 5},
    };
    const double orderWidth = std::min(naturalWidth(painter, order), width / 3);
    const double logoWidth = content.logo.isNull() ? 0 : logoSide;
    const QList<Line> workshop{
        {content.workshopName, sheetFont(12, true)},
        {content.workshopDescription, sheetFont(10), 0, 4, 15},
        {content.workshopPhone, sheetFont(10), 5},
        {content.workshopAddress, sheetFont(10)},
    };
    const double room = width - orderWidth - logoWidth - 24;
    const double workshopWidth = std::min(naturalWidth(painter, workshop), room);
    const double orderHeight = blockHeight(painter, order, orderWidth);
    const double workshopHeight = blockHeight(painter, workshop, workshopWidth);
    const double headerHeight = std::max({orderHeight, workshopHeight, logoWidth});
    // Spread: the first part at the left edge, the last at the right, equal gaps between.
    const double gap = (width - logoWidth - workshopWidth - orderWidth) / 2;
    double x = left;
    if (logoWidth > 0) {
        const QSizeF fitted = QSizeF(content.logo.size()).scaled(logoSide, logoSide, Qt::KeepAspectRatio);
        const QRectF box(x + (logoSide - fitted.width()) / 2, y + (headerHeight - fitted.height()) / 2, fitted.width(),
                         fitted.height());
        painter.drawImage(box, content.logo);
    }
    x += logoWidth + gap;
    paintBlock(painter, workshop, QRectF(x, y + (headerHeight - workshopHeight) / 2, workshopWidth, workshopHeight));
    x += workshopWidth + gap;
    paintBlock(painter, order, QRectF(x, y + (headerHeight - orderHeight) / 2, orderWidth, orderHeight));
    Pages pages(painter, device);
    pages.advance(headerHeight);

    paintLine(pages, 10, u"Client : "_s + content.customerName + u" - "_s + content.customerPhone, sheetFont(10),
              Qt::AlignLeft);
    const QString null = u"null"_s;
    QList<QStringList> itemRows;
    itemRows.reserve(content.items.size());
    for (const OrderItem &item : content.items)
        itemRows.append({item.quantity.value_or(null), item.name.value_or(u"-"_s),
                         item.unitPrice.value_or(null) + u" XOF"_s, item.subtotal.value_or(null) + u" XOF"_s});
    paintTable(pages, 10, u"Articles de la commande :"_s, {0.12, 0.44, 0.22, 0.22},
               {u"Qté"_s, u"Désignation"_s, u"PU"_s, u"Total"_s}, itemRows);

    if (!content.payments.isEmpty()) {
        QList<QStringList> paymentRows;
        paymentRows.reserve(content.payments.size());
        for (const PaymentInstallment &payment : content.payments)
            paymentRows.append({payment.paymentDate.value_or(u"-"_s),
                                payment.amountPaid.value_or(null) + u" "_s + content.currency,
                                payment.paymentMethod.value_or(u"-"_s)});
        paintTable(pages, 15, u"Paiements enregistrés :"_s, {0.34, 0.33, 0.33}, {u"Date"_s, u"Montant"_s, u"Méthode"_s},
                   paymentRows);
    } else {
        paintLine(pages, 15, u"Aucun paiement enregistré pour cette commande"_s, sheetFont(12), Qt::AlignHCenter);
    }
    paintLine(pages, 15, u"Total Commande : "_s + QString::number(content.total, 'f', 2) + u" XOF"_s,
              sheetFont(11, true), Qt::AlignRight);
    painter.restore();
}

QByteArray toPdf(const Content &content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QString());
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 148), QPageSize::Millimeter), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        const double scale = writer.resolution() / 72.0;
        painter.scale(scale, scale);
        paint(painter, writer, content);
    }
    return bytes;
}

QString fileNameFor(const OptionalText &ref)
{
    QString name = ref.value_or(u"null"_s);
    for (QChar &c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    return u"commande_"_s + name + u".pdf"_s;
}

} // namespace order_sheet
