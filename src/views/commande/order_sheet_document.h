#pragma once

#include "models/order.h"
#include "models/transaction.h"
#include "models/user.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class QObject;
class QPagedPaintDevice;
class QPainter;

// The order sheet: an A5 landscape page that describes an order for its customer (the workshop, the order's
// number and dates, the customer, the items, the payments recorded and the total), going on to further pages of
// the same layout when the order's rows do not fit on one. One routine paints it, for the PDF writer and for the
// printer alike.
namespace order_sheet {

// The page in points: A5 landscape (210 × 148 mm) with 2 cm margins on every side.
inline constexpr double pageWidth = 595.28;
inline constexpr double pageHeight = 419.53;
inline constexpr double margin = 56.69;

// What the sheet shows, every absent value already replaced by its placeholder.
struct Content
{
    QString workshopName;
    QString workshopDescription;
    QString workshopPhone;
    QString workshopAddress;
    QImage logo; // null: no logo
    QString ref;
    QString createdAt; // "dd/MM/yyyy à HH:mm", empty when the order has no readable creation date
    QString deliveryDate;
    QString customerName;
    QString customerPhone;
    QList<OrderItem> items;
    QList<PaymentInstallment> payments;
    QString currency;
    double total = 0;
};

// The content for `order`: the workshop of `user` (none: its placeholders) and the payments of the first
// transaction of `transactions` (none when the list is not loaded) related to the order. No logo.
Content contentOf(const Order &order, const std::optional<User> &user, const QList<Transaction> *transactions);

// An ISO-8601 date or date and time written "dd/MM/yyyy à HH:mm" in the time it is written in (a time in UTC stays
// in UTC); nothing when the text is not such a date.
std::optional<QString> creationText(QStringView iso);

// The logo at the server's root followed by `path`, fetched without authorisation: a null picture when there is
// no path, on any status but 200 and when the answer is not a picture; a failed request also says so on the
// console. With a `scope` (the screen that asked), a scope gone when the answer comes gives a null picture and says
// nothing, however the request ended.
QCoro::Task<QImage> fetchLogo(OptionalText path, const QObject *scope = nullptr);

// Reads the signed-in user and the transaction list as they stand now, then fetches the logo for `scope`.
QCoro::Task<Content> collect(Order order, const QObject *scope = nullptr);

// Paints the sheet on `painter`, whose unit is the point with the origin at the page's top-left corner, starting
// the further pages it needs on `device`, the one being painted. The header is on the first page only; a table
// that goes on to a new page starts it with its header row again.
void paint(QPainter &painter, QPagedPaintDevice &device, const Content &content);

// The document's bytes: the page painted by the PDF writer, its fonts embedded as subsets.
QByteArray toPdf(const Content &content);

// "commande_" + the order number + ".pdf" ("null" for an absent number), with path separators, characters that
// file names cannot hold and control characters replaced by "_": the name stays one name in its folder.
QString fileNameFor(const OptionalText &ref);

} // namespace order_sheet
