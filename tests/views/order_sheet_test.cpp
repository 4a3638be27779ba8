// The order sheet: the document read back from its PDF (text, page, fonts, pictures), and its three outputs from
// the order file's app bar (print, open, save) through the seams of the print dialog, the launcher and the save
// dialog, against the fake back-end.

#include "order_test_helpers.h"
#include "screen_fixture.h"

#include "platform/file_dialogs.h"
#include "platform/file_launcher.h"
#include "providers/order_provider.h"
#include "providers/transaction_provider.h"
#include "providers/user_provider.h"
#include "services/api_core.h"
#include "support/clock.h"
#include "views/base/theme.h"
#include "views/commande/commande_details.h"
#include "views/commande/order_sheet_document.h"
#include "views/commande/order_sheet_outputs.h"
#include "views/widgets/navigator.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;

namespace {

// Builds order sheets as PDF bytes and reads them back with the poppler command-line tools,
// checking their text, word boxes, page count and size, fonts and images. The document tests call
// order_sheet's contentOf, toPdf, creationText and fileNameFor directly. The output tests build a
// screen over a fake store with openFile, set test answers for the save dialog, the launcher or
// the print dialog, then click a tool button with press. cleanup drops the scene and clears every
// hook after each test, so each output test starts with openFile. All PDFs go into the one folder
// m_files, so each test names its own files. logoPath is where the fake back-end serves workshop
// 1's logo, and requests to it show whether a sheet fetched one.
const QString logoPath = u"/storage/logos/atelier-1.png"_s;

// The output of a poppler tool run on the file.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A tool that fails to start, runs past 20 seconds or exits non-zero gives a parenthesised
    // failure text instead of its output. A later contains() check then fails and shows the tool's
    // error.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return u"(%1 failed: %2)"_s.arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString textOf(const QString &pdf)
{
    // With "-" as the output name, pdftotext writes the whole document's text to standard output,
    // pages in order.
    return poppler(u"pdftotext"_s, {pdf, u"-"_s});
}

// The words of the page with the left and right ends of their boxes, in points, in reading order.
struct PlacedWord
{
    QString text;
    // xMin of the word's box as pdftotext -bbox reports it; right is its xMax.
    double left;
    double right;
};
QList<PlacedWord> wordsOf(const QString &pdf)
{
    QList<PlacedWord> words;
    // Captures xMin, xMax and the text of each <word> element in pdftotext's -bbox HTML. yMin is
    // matched but not kept, and the pattern is static so it is compiled once.
    static const QRegularExpression word(
        u"<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"_s);
    const QString boxes = poppler(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // Capture 3 is the text, 1 the left edge and 2 the right edge; the pattern admits only
        // digits and dots, so the numbers parse.
        words.append({found.captured(3), found.captured(1).toDouble(), found.captured(2).toDouble()});
    }
    return words;
}

int pageCount(const QString &pdf)
{
    // pdfinfo prints a "Pages:" line. Without it, for example when poppler() returned its failure
    // text, the count is -1 and any QCOMPARE on it fails.
    const QRegularExpressionMatch pages
        = QRegularExpression(u"Pages:\\s+(\\d+)\\n"_s).match(poppler(u"pdfinfo"_s, {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The text of page `page` (from 1), without blank lines.
QStringList pageLines(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    // "-f" and "-l" set to the same number limit pdftotext to that one page.
    QStringList lines = poppler(u"pdftotext"_s, {u"-f"_s, number, u"-l"_s, number, pdf, u"-"_s}).split(u'\n');
    // Dropping blank lines makes first() the first printed line of the page, which checkLongSheet
    // tests.
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return lines;
}

int imageCount(const QString &pdf)
{
    const QStringList lines = poppler(u"pdfimages"_s, {u"-list"_s, pdf}).split(u'\n', Qt::SkipEmptyParts);
    // pdfimages -list prints a heading line and a dashed rule, then one line per image. One
    // embedded logo gives three non-empty lines, and 3 - 2 = 1.
    return int(lines.size()) - 2; // a heading and a rule
}

QString writeTemporary(const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = u"sheet.pdf"_s)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // An open failure or a short write gives an empty path, and the poppler calls on it then fail.
    // An existing file of the same name is truncated and overwritten.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

OrderItem item(const char *quantity, const char *name, const char *price, const char *subtotal)
{
    OrderItem line;
    // A null quantity or name leaves that optional empty, which is how a test builds a line with
    // neither. Price and subtotal are always set.
    if (quantity)
        line.quantity = QString::fromUtf8(quantity);
    if (name)
        line.name = QString::fromUtf8(name);
    line.unitPrice = QString::fromUtf8(price);
    line.subtotal = QString::fromUtf8(subtotal);
    return line;
}

// Items "Article 1" to "Article `count`", each of a price of its own ("1001.00 XOF"...).
QList<OrderItem> articles(int count)
{
    QList<OrderItem> items;
    for (int i = 1; i <= count; ++i) {
        // For i = 3 this gives quantity "1", name "Article 3", and unit price and subtotal
        // "1003.00". Distinct prices let checkLongSheet find each item's own price in the text.
        const QByteArray price = QByteArray::number(1000 + i) + ".00";
        items.append(item("1", ("Article " + QByteArray::number(i)).constData(), price.constData(), price.constData()));
    }
    return items;
}

// Every item, every payment and the total are on the sheet of `pages` pages; the header only on the first page, the
// items' header row again at the top of each following one, the total on the last.
void checkLongSheet(const QString &pdf, int items, const QStringList &payments, int pages, const QString &total)
{
    QCOMPARE(pageCount(pdf), pages);
    const QString text = textOf(pdf);
    for (int i = 1; i <= items; ++i) {
        // \b keeps "Article 1" from matching inside "Article 10" to "Article 19", so a missing
        // item cannot hide behind a later one.
        QVERIFY2(text.contains(QRegularExpression(u"\\bArticle %1\\b"_s.arg(i))), qPrintable(QString::number(i)));
        QVERIFY2(text.contains(u"%1.00 XOF"_s.arg(1000 + i)), qPrintable(QString::number(i)));
    }
    for (const QString &payment : payments)
        QVERIFY2(text.contains(payment), qPrintable(payment));
    QVERIFY(text.contains(u"Paiements enregistrés :"_s));
    // Counting "Commande N°" over the whole text proves the header is printed only once, and the
    // next check puts it on page one.
    QCOMPARE(text.count(u"Commande N°"_s), 1);
    QVERIFY(pageLines(pdf, 1).join(u'\n').contains(u"Commande N°"_s));
    // A following page must open with the items' "Qté" header row, the payments' "Date" column row
    // or the payments heading, depending on where the break falls.
    for (int page = 2; page <= pages; ++page) {
        const QStringList lines = pageLines(pdf, page);
        QVERIFY2(!lines.isEmpty()
                     && (lines.first().startsWith(u"Qté"_s) || lines.first().startsWith(u"Date"_s)
                         || lines.first().startsWith(u"Paiements"_s)),
                 qPrintable(u"page %1 starts with %2"_s.arg(page).arg(lines.value(0))));
    }
    // The total is looked for only on the last page.
    QVERIFY(pageLines(pdf, pages).join(u'\n').contains(total));
}

} // namespace

class OrderSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before any screen is built. The temporary folder must exist, because every
        // written PDF goes there.
        testsupport::prepareScreenProcess();
        QVERIFY(m_files.isValid());
    }

    void cleanup()
    {
        // Runs after each test. Dropping the scene removes its screens and fake back-end, and the
        // empty answers clear the hooks so one test's answer never answers in the next test.
        m_scene.reset();
        file_dialogs::setSaveAnswerForTests({});
        file_launcher::setForTests({});
        order_sheet_outputs::setPrintAnswerForTests({});
        clock_source::setForTests({});
    }

    // ---- The document ----

    void placeholdersWithoutUserCustomerOrTransactions()
    {
        Order order;
        order.id = 4;
        order.totalCost = u"15000"_s;
        // A nullopt user and a nullptr transaction list make every header field fall back to its
        // placeholder, and the payments part shows its "none" line. A total of "15000" is printed
        // with two decimals and XOF.
        const order_sheet::Content content = order_sheet::contentOf(order, std::nullopt, nullptr);
        const QString pdf = writeTemporary(m_files, order_sheet::toPdf(content), u"empty.pdf"_s);
        const QString text = textOf(pdf);
        for (const QString &expected :
             {u"Nom de Société"_s, u"Description de Société."_s, u"+xxx xx xx xx xx ..."_s, u"Ville, Pays"_s,
              u"Commande N°: Lxx-xxxx"_s, u"Client : Mx XXX - XXXX XX XXX"_s, u"Articles de la commande :"_s, u"Qté"_s,
              u"Désignation"_s, u"PU"_s, u"Aucun paiement enregistré pour cette commande"_s,
              u"Total Commande : 15000.00 XOF"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" not in\n"_s + text));
        // No delivery date, no creation date: the labels followed by nothing.
        QVERIFY(text.contains(QRegularExpression(u"Date:\\s*\\n"_s)));
        QVERIFY(text.contains(QRegularExpression(u"Livraison prévue:\\s*\\n"_s)));
        // The payments heading appears only when there are payments.
        QVERIFY(!text.contains(u"Paiements enregistrés"_s));
        // With no user there is no logo, so no image is embedded.
        QCOMPARE(imageCount(pdf), 0);

        // One A5 landscape page, with no title, and its face embedded as a subset.
        const QString info = poppler(u"pdfinfo"_s, {pdf});
        // A single page.
        QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(info));
        // The writer gives the page box in whole points: A5 landscape.
        QVERIFY2(info.contains(QRegularExpression(u"Page size:\\s+595(\\.\\d+)? x 4(19\\.\\d+|20) pts \\(A5\\)"_s)),
                 qPrintable(info));
        // A Title line, if any, has nothing but blanks after it.
        QVERIFY(!info.contains(QRegularExpression(u"Title:[ \\t]*\\S"_s)));
        // Both faces embedded as TrueType (pdffonts: the "emb" column); only the glyphs used, as the size shows.
        const QStringList fonts = poppler(u"pdffonts"_s, {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        // mid(2) drops pdffonts' heading and rule. Two lines left means exactly the regular face
        // and the bold one.
        QCOMPARE(fonts.size(), 2);
        for (const QString &font : fonts)
            QVERIFY2(font.contains(QRegularExpression(u"^LiberationSans(-Bold)?\\s+CID TrueType\\s+\\S+\\s+yes\\b"_s)),
                     qPrintable(font));
        QVERIFY(QFileInfo(pdf).size() < 60'000);
    }

    void everyPartOfAFullOrder()
    {
        User user;
        Atelier workshop;
        workshop.name = u"Atelier Élégance"_s;
        workshop.description = u""_s; // empty text stays empty, never the placeholder
        workshop.phone = u"+228 22 21 45 67"_s;
        workshop.address = u"Lomé, Togo"_s;
        user.atelier = workshop;

        Order order;
        order.id = 9;
        order.ref = u"CMD-2026-009"_s;
        order.createdAt = u"2026-01-10T08:30:00.000000Z"_s;
        order.deliveryDate = u"20/01/2026"_s;
        Customer customer;
        customer.name = u"Akossiwa Mensah"_s;
        customer.phone = u"+228 91 00 00 00"_s;
        order.customer = customer;
        // The second line has neither quantity nor name. The sheet prints "null" for a missing
        // field, which the list below checks.
        order.orderItems
            = QList<OrderItem>{item("2", "Robe pagne", "2500.00", "5000.00"), item(nullptr, nullptr, "0.00", "0.00")};
        // A total that is not a number is shown as "0.00 XOF".
        order.totalCost = u"beaucoup"_s;

        Transaction other;
        other.relatedType = u"Employee"_s;
        // This transaction is related to an employee with the order's id, so it must not be taken
        // for the order's sale.
        other.relatedId = 9;
        Transaction sale;
        sale.relatedType = u"Order"_s;
        sale.relatedId = 9;
        PaymentInstallment first;
        first.paymentDate = u"11/01/2026"_s;
        first.amountPaid = u"3000.00"_s;
        first.paymentMethod = u"Flooz"_s;
        PaymentInstallment second;
        // The second payment has neither date nor method, and only its amount is checked.
        second.amountPaid = u"500.00"_s;
        sale.payments = QList<PaymentInstallment>{first, second};
        Transaction later = sale; // only the first matching transaction counts
        // EUR must not show: only the earlier sale's payments and currency are used, and amounts
        // appear in XOF.
        later.currency = u"EUR"_s;
        const QList<Transaction> transactions{other, sale, later};

        const QString text = textOf(writeTemporary(
            m_files, order_sheet::toPdf(order_sheet::contentOf(order, user, &transactions)), u"full.pdf"_s));
        for (const QString &expected :
             {u"Atelier Élégance"_s, u"+228 22 21 45 67"_s, u"Lomé, Togo"_s, u"Commande N°: CMD-2026-009"_s,
              u"Date: 10/01/2026 à 08:30"_s, u"Livraison prévue: 20/01/2026"_s,
              u"Client : Akossiwa Mensah - +228 91 00 00 00"_s, u"Robe pagne"_s, u"2500.00 XOF"_s, u"5000.00 XOF"_s,
              u"null"_s, u"Paiements enregistrés :"_s, u"Méthode"_s, u"11/01/2026"_s, u"3000.00 XOF"_s, u"Flooz"_s,
              u"500.00 XOF"_s, u"Total Commande : 0.00 XOF"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" not in\n"_s + text));
        QVERIFY(!text.contains(u"Description de Société."_s));
        QVERIFY(!text.contains(u"EUR"_s));
        // There are payments, so the "none" line must be absent.
        QVERIFY(!text.contains(u"Aucun paiement"_s));
    }

    // An order longer than a page goes on to further pages: nothing is cut off.
    void longOrdersGoOnToFurtherPages_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("payments");
        QTest::addColumn<int>("pages");
        // 15 items with 3 payments overflow one page onto a second; 60 items need five pages.
        QTest::newRow("15 items") << 15 << 3 << 2;
        QTest::newRow("60 items") << 60 << 3 << 5;
        // With 40 items and 25 payments, the payments table itself carries on across pages.
        QTest::newRow("the payments go on too") << 40 << 25 << 5;
    }

    void longOrdersGoOnToFurtherPages()
    {
        QFETCH(int, items);
        QFETCH(int, payments);
        QFETCH(int, pages);
        Order order;
        order.id = 3;
        order.ref = u"CMD-LONG"_s;
        order.createdAt = u"2026-01-10T08:30:00Z"_s;
        // "123456.5" must appear with two decimals, as "123456.50 XOF".
        order.totalCost = u"123456.5"_s;
        order.orderItems = articles(items);
        Transaction sale;
        sale.relatedType = u"Order"_s;
        sale.relatedId = 3;
        QList<PaymentInstallment> paid;
        QStringList shown;
        for (int i = 1; i <= payments; ++i) {
            PaymentInstallment payment;
            // Day padded to two digits and amounts from 501.00 upward. shown collects each amount
            // with " XOF" (for example "501.00 XOF" for i = 1) and each date, as checkLongSheet
            // looks for them.
            payment.paymentDate = u"%1/02/2026"_s.arg(i, 2, 10, QChar(u'0'));
            payment.amountPaid = u"%1.00"_s.arg(500 + i);
            payment.paymentMethod = u"Flooz"_s;
            paid.append(payment);
            shown.append(*payment.amountPaid + u" XOF"_s);
            shown.append(*payment.paymentDate);
        }
        sale.payments = paid;
        const QList<Transaction> transactions{sale};
        const QString pdf = writeTemporary(
            m_files, order_sheet::toPdf(order_sheet::contentOf(order, std::nullopt, &transactions)), u"long.pdf"_s);
        checkLongSheet(pdf, items, shown, pages, u"Total Commande : 123456.50 XOF"_s);
    }

    // Every header line but the description wraps within its part, whatever its length: nothing of a long name,
    // phone, address, number or delivery text is lost. Without a logo the left part stays empty.
    void longHeaderLinesWrapWithinTheirPart()
    {
        User user;
        Atelier workshop;
        workshop.name = u"Atelier de Couture et de Broderie Traditionnelle des Quatre Saisons de Lomé"_s;
        workshop.description = u"Créations sur mesure"_s;
        workshop.phone = u"+228 22 21 45 67 / +228 90 11 22 33 / +228 99 88 77 66 (WhatsApp)"_s;
        workshop.address = u"Boulevard du Treize Janvier, quartier Nyékonakpoè, derrière la grande pharmacie, Lomé"_s;
        user.atelier = workshop;
        Order order;
        // No order id is set; only the text fields matter here.
        order.ref = u"CMD 2026 0001 MARIAGE FAMILLE AKPÉNÉ GRANDE CÉRÉMONIE"_s;
        order.deliveryDate = u"samedi 20 juin 2026 au matin, avant la cérémonie"_s;
        order.createdAt = u"2026-01-10T08:30:00Z"_s;
        const QString pdf = writeTemporary(m_files, order_sheet::toPdf(order_sheet::contentOf(order, user, nullptr)),
                                           u"long-header.pdf"_s);

        // simplified() joins wrapped lines with single spaces, so text broken over several lines
        // still matches as one string.
        const QString text = textOf(pdf).simplified();
        for (const QString &expected : {*workshop.name, *workshop.phone, *workshop.address,
                                        u"Commande N°: "_s + *order.ref, u"Livraison prévue: "_s + *order.deliveryDate})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" not in\n"_s + text));

        const QList<PlacedWord> words = wordsOf(pdf);
        QVERIFY(!words.isEmpty());
        // Every word box lies within the side margins, with half a point of slack for rounding.
        for (const PlacedWord &word : words)
            QVERIFY2(word.left >= order_sheet::margin - 0.5
                         && word.right <= order_sheet::pageWidth - order_sheet::margin + 0.5,
                     qPrintable(u"%1 from %2 to %3"_s.arg(word.text).arg(word.left).arg(word.right)));
        // The workshop's part starts after the empty logo part's gap, not at the left margin.
        const auto first
            = std::ranges::find_if(words, [](const PlacedWord &word) { return word.text == u"Atelier"_s; });
        // "Atelier" occurs only in the workshop's name, so its first match is the header's first
        // word.
        QVERIFY(first != words.end());
        // More than 6 points right of the margin shows the empty logo part still takes its place.
        QVERIFY2(first->left > order_sheet::margin + 6, qPrintable(QString::number(first->left)));
    }

    void creationDate_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("shown"); // "-": not a date
        // No time-zone conversion happens: the rows with "Z" and with an offset both keep the
        // clock time as written.
        QTest::newRow("UTC stays UTC") << u"2026-01-10T23:45:10.000000Z"_s << u"10/01/2026 à 23:45"_s;
        QTest::newRow("offset kept") << u"2026-03-05T07:05:00+01:00"_s << u"05/03/2026 à 07:05"_s;
        QTest::newRow("blank separator") << u"2026-03-05 14:30:00"_s << u"05/03/2026 à 14:30"_s;
        // A date with no time is shown at midnight.
        QTest::newRow("day only") << u"2026-03-05"_s << u"05/03/2026 à 00:00"_s;
        // An impossible day, a day-first date and words give no value, which value_or below turns
        // into "-".
        QTest::newRow("no such day") << u"2026-02-30"_s << u"-"_s;
        QTest::newRow("day first") << u"05/03/2026"_s << u"-"_s;
        QTest::newRow("words") << u"hier"_s << u"-"_s;
    }

    void creationDate()
    {
        QFETCH(QString, iso);
        QFETCH(QString, shown);
        QCOMPARE(order_sheet::creationText(iso).value_or(u"-"_s), shown);
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("ref"); // "(absent)": no order number
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"CMD-12"_s << u"commande_CMD-12.pdf"_s;
        // A missing order number is written as "null" in the name.
        QTest::newRow("absent") << u"(absent)"_s << u"commande_null.pdf"_s;
        // Slashes become underscores, so the name stays inside the chosen folder; the dots are
        // kept.
        QTest::newRow("climbs out") << u"../x"_s << u"commande_.._x.pdf"_s;
        // Backslash, colon, star, question mark, quote, both angle brackets, bar, newline and DEL
        // each become one underscore.
        QTest::newRow("reserved and control")
            << u"a\\b:c*d?e\"f<g>h|i\nj\u007f"_s << u"commande_a_b_c_d_e_f_g_h_i_j_.pdf"_s;
        // Non-ASCII letters, "°" and spaces are left as they are.
        QTest::newRow("accents kept") << u"Élégance n°3"_s << u"commande_Élégance n°3.pdf"_s;
    }

    void fileName()
    {
        QFETCH(QString, ref);
        QFETCH(QString, name);
        // The "(absent)" marker maps to nullopt.
        QCOMPARE(order_sheet::fileNameFor(ref == u"(absent)"_s ? std::nullopt : std::optional(ref)), name);
    }

    // ---- The outputs, from the order file ----

    void saveWritesTheSheetAndFetchesTheLogoWithoutAuthorisation()
    {
        CommandeDetailsScreen *screen = openFile(u"CMD-5"_s);
        std::optional<file_dialogs::SaveRequest> asked;
        const QString target = m_files.filePath(u"saved.pdf"_s);
        // The hook records the dialog's request and returns the target path as the chosen file.
        file_dialogs::setSaveAnswerForTests([&](const file_dialogs::SaveRequest &request) {
            asked = request;
            return std::optional(target);
        });
        press(screen, u"savePdfToolButton"_s);
        // The success message is green.
        QVERIFY(m_scene->waitForMessage(u"PDF enregistré avec succès"_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        QVERIFY(asked);
        QCOMPARE(asked->title, u"Enregistrer la commande"_s);
        QCOMPARE(QFileInfo(asked->suggestedPath).fileName(), u"commande_CMD-5.pdf"_s);
        QVERIFY(asked->filter.contains(u"*.pdf"_s));

        const QString text = textOf(target);
        QVERIFY2(text.contains(u"Atelier Couture Élégance"_s), qPrintable(text));
        QVERIFY(text.contains(u"Commande N°: CMD-5"_s));
        QVERIFY(text.contains(u"Date: 10/01/2026 à 08:30"_s));
        QVERIFY(text.contains(u"Paiements enregistrés :"_s));
        // 4000.00 is the single payment that openFile stores.
        QVERIFY(text.contains(u"4000.00 XOF"_s));
        // The fetched logo is the one embedded image.
        QCOMPARE(imageCount(target), 1);
        const QList<fakebackend::RecordedRequest> logos = m_scene->requestsTo(logoPath, "GET");
        QCOMPARE(logos.size(), 1);
        // The logo is fetched exactly once, with no Authorization header.
        QVERIFY(!logos.first().hasHeader("Authorization"));
    }

    // The save dialog itself: a name typed without an extension is saved as a PDF file, ".pdf" added.
    void bareNameTypedInTheSaveDialogGetsPdf()
    {
        // Without a logo, no logo request is made.
        CommandeDetailsScreen *screen = openFile(u"CMD-12"_s, false);
        const QString bare = m_files.filePath(u"facture-awa"_s);
        bool typed = false;
        // The real file dialog is used here. A timer polls every 20 ms for the active modal
        // QFileDialog and fills it in, and typed stops it from acting twice.
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || typed)
                return;
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
            QVERIFY(name);
            // The dialog opens on the suggested name built by fileNameFor.
            QCOMPARE(name->text(), u"commande_CMD-12.pdf"_s);
            name->setText(bare);
            typed = true;
            QTest::keyClick(name, Qt::Key_Return);
        });
        answer.start();
        press(screen, u"savePdfToolButton"_s);
        QVERIFY(m_scene->waitForMessage(u"PDF enregistré avec succès"_s));
        QVERIFY(typed);
        // Nothing is written at the bare path; the sheet appears under that path with ".pdf"
        // appended.
        QVERIFY(!QFile::exists(bare));
        QVERIFY(textOf(bare + u".pdf"_s).contains(u"Commande N°: CMD-12"_s));
    }

    void cancelledOrFailedSave()
    {
        CommandeDetailsScreen *screen = openFile(u"CMD-6"_s);
        // Returning nullopt is a cancelled dialog.
        file_dialogs::setSaveAnswerForTests([](const file_dialogs::SaveRequest &) { return std::nullopt; });
        press(screen, u"savePdfToolButton"_s);
        // The logo request shows the output started. The 100 ms that follow give any message time
        // to appear.
        QVERIFY(m_scene->waitForRequests(logoPath, 1, "GET"));
        QTest::qWait(100);
        QVERIFY(m_scene->messages().isEmpty());
        // No sheet under its suggested "commande_" name reaches the folder.
        QVERIFY(QDir(m_files.path()).entryList({u"commande_*"_s}).isEmpty());

        // A folder that does not exist: nothing is reported as saved.
        const QString nowhere = m_files.filePath(u"missing/folder/sheet.pdf"_s);
        file_dialogs::setSaveAnswerForTests([&](const file_dialogs::SaveRequest &) { return std::optional(nowhere); });
        press(screen, u"savePdfToolButton"_s);
        // The failure message starts with a fixed text, is followed by the reason and is shown in
        // red.
        QTRY_VERIFY(!m_scene->messages().isEmpty());
        QVERIFY2(m_scene->messages().last().text.startsWith(u"Échec de l'enregistrement du PDF : "_s),
                 qPrintable(m_scene->messages().last().text));
        QCOMPARE(m_scene->messages().last().textColour, colours::red);
        QVERIFY(!QFile::exists(nowhere));
    }

    void openWritesInTheApplicationsFolderWhateverTheRef()
    {
        CommandeDetailsScreen *screen = openFile(u"../x"_s);
        QStringList opened;
        // The hook records the path and returns an empty optional, after which no message is
        // shown, as checked below.
        file_launcher::setForTests([&](const QString &path) {
            opened.append(path);
            return std::optional<QString>();
        });
        press(screen, u"openPdfToolButton"_s);
        QTRY_COMPARE(opened.size(), 1);
        const QFileInfo file(opened.first());
        // The file name is cleaned as in the fileName rows, so "../x" cannot climb out of the
        // folder.
        QCOMPARE(file.fileName(), u"commande_.._x.pdf"_s);
        // The file goes into temporaryFolder(), which lies under the system temporary path.
        QCOMPARE(file.absolutePath(), QFileInfo(order_sheet_outputs::temporaryFolder()).absoluteFilePath());
        QVERIFY(order_sheet_outputs::temporaryFolder().startsWith(QDir::tempPath()));
        // The sheet's text still shows the order number as it is.
        QVERIFY(textOf(opened.first()).contains(u"Commande N°: ../x"_s));
        QVERIFY(m_scene->messages().isEmpty());
    }

    void printKeepsTheSheetsPage()
    {
        CommandeDetailsScreen *screen = openFile(u"CMD-7"_s);
        const QString target = m_files.filePath(u"printed.pdf"_s);
        QString job;
        // The hook receives the prepared QPrinter before printing, and the job is named
        // "Document".
        order_sheet_outputs::setPrintAnswerForTests([&](QPrinter &printer) {
            job = printer.docName();
            // The dialog asks for another paper; the sheet keeps its own.
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Portrait);
            // Printing to a PDF file lets the printed page be read back.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target);
            return true;
        });
        press(screen, u"printToolButton"_s);
        QTRY_VERIFY(QFileInfo(target).size() > 0);
        QCOMPARE(job, u"Document"_s);
        QTRY_VERIFY(textOf(target).contains(u"Commande N°: CMD-7"_s));
        const QString info = poppler(u"pdfinfo"_s, {target});
        // The page is still A5 landscape, though A4 portrait was asked for.
        QVERIFY2(info.contains(QRegularExpression(u"Page size:\\s+595(\\.\\d+)? x 4(19\\.\\d+|20) pts \\(A5\\)"_s)),
                 qPrintable(info));

        // Refused: nothing printed.
        QFile::remove(target);
        // Returning false is a refused dialog.
        order_sheet_outputs::setPrintAnswerForTests([&](QPrinter &printer) {
            printer.setOutputFileName(target);
            return false;
        });
        press(screen, u"printToolButton"_s);
        // The count of 2 includes the first press, so a second logo request shows this sheet was
        // built before the refusal.
        QVERIFY(m_scene->waitForRequests(logoPath, 2, "GET"));
        QTest::qWait(100);
        QVERIFY(!QFile::exists(target));
    }

    // The printed and the opened sheets of a long order go on to a second page as the saved one does.
    void printAndOpenGoOnToFurtherPages()
    {
        // 15 items make two pages, as in the matching row of longOrdersGoOnToFurtherPages.
        CommandeDetailsScreen *screen = openFile(u"CMD-11"_s, true, 15);
        const QString printed = m_files.filePath(u"printed-long.pdf"_s);
        order_sheet_outputs::setPrintAnswerForTests([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
        QStringList opened;
        file_launcher::setForTests([&](const QString &path) {
            opened.append(path);
            return std::optional<QString>();
        });
        press(screen, u"printToolButton"_s);
        // QTRY waits because printing happens only once the sheet is built.
        QTRY_VERIFY(pageCount(printed) == 2);
        press(screen, u"openPdfToolButton"_s);
        QTRY_COMPARE(opened.size(), 1);
        // Both outputs are checked alike: the one payment openFile stores and its total of
        // "10000.00".
        for (const QString &pdf : {printed, opened.first()})
            checkLongSheet(pdf, 15, {u"4000.00 XOF"_s, u"11/01/2026"_s, u"Espèce"_s}, 2,
                           u"Total Commande : 10000.00 XOF"_s);
    }

    void logoThatIsNotThereIsLeftOutQuietly()
    {
        CommandeDetailsScreen *screen = openFile(u"CMD-8"_s);
        // The next GET to the logo answers 404 with an empty JSON body.
        m_scene->server().scriptNext("GET", logoPath, ScriptedReply::jsonText(404, "{}"));
        // Any warning matching "Erreur logo" fails the test, so a missing logo must pass without
        // one.
        QTest::failOnWarning(QRegularExpression(u"Erreur logo"_s));
        const QString target = m_files.filePath(u"no-logo.pdf"_s);
        file_dialogs::setSaveAnswerForTests([&](const file_dialogs::SaveRequest &) { return std::optional(target); });
        press(screen, u"savePdfToolButton"_s);
        QVERIFY(m_scene->waitForMessage(u"PDF enregistré avec succès"_s));
        QCOMPARE(imageCount(target), 0);
        QVERIFY(textOf(target).contains(u"Atelier Couture Élégance"_s));
    }

    // An assistive technology's press on "Imprimer" returns before the print dialog opens, even when the sheet needs
    // no logo and is ready at once; the dialog then opens and prints.
    void accessiblePressReturnsBeforeTheDialog()
    {
        CommandeDetailsScreen *screen = openFile(u"CMD-9"_s, false);
        const QString target = m_files.filePath(u"pressed.pdf"_s);
        bool pressReturned = false;
        std::optional<bool> askedAfterThePress;
        order_sheet_outputs::setPrintAnswerForTests([&](QPrinter &printer) {
            // Records whether doAction had already returned when the print dialog was asked.
            askedAfterThePress = pressReturned;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target);
            return true;
        });
        auto *button = screen->findChild<QToolButton *>(u"printToolButton"_s);
        QTRY_VERIFY(button->isVisible());
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        pressReturned = true;
        QTRY_VERIFY(askedAfterThePress);
        QVERIFY(*askedAfterThePress);
        QTRY_VERIFY(textOf(target).contains(u"Commande N°: CMD-9"_s));
        // With the logo cleared, no logo request is made.
        QCOMPARE(m_scene->countRequests(logoPath, "GET"), 0);
    }

    // Closing the file while its sheet is being built ends that output: no dialog, and however the logo's request
    // ends then (never answered here), nothing on the console.
    void closingTheFileEndsItsOutputQuietly()
    {
        CommandeDetailsScreen *screen = openFile(u"CMD-10"_s);
        ScriptedReply never;
        // The logo request is left open, so the sheet is still being built when the file closes.
        never.neverAnswer = true;
        m_scene->server().scriptNext("GET", logoPath, never);
        bool asked = false;
        // The assignment sets asked and returns true.
        order_sheet_outputs::setPrintAnswerForTests([&](QPrinter &) { return asked = true; });
        press(screen, u"printToolButton"_s);
        QVERIFY(m_scene->waitForRequests(logoPath, 1, "GET"));
        QPointer<CommandeDetailsScreen> file(screen);
        // Popping the screen deletes it, and the QPointer then becomes null.
        m_scene->navigator()->pop();
        QTRY_VERIFY(!file);
        // Installed after the close, so any warning while the request ends afterwards fails the
        // test.
        QTest::failOnWarning(QRegularExpression(u"Erreur logo"_s));
        QTest::qWait(100);
        QVERIFY(!asked);
    }

private:
    // The file of an order of workshop 1 with a sale of one payment and `items` lines as articles() makes them, the
    // user and both lists loaded.
    CommandeDetailsScreen *openFile(const QString &ref, bool withLogo = true, int items = 0)
    {
        // A fixed clock keeps the screen's notion of "now" the same from run to run.
        clock_source::setForTests([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
        // A new scene with a fresh fake store for this test.
        m_scene = std::make_unique<testsupport::ScreenScene>();
        fakebackend::Store &store = m_scene->store();
        if (!withLogo)
            (*store.find(Table::Ateliers, 1))["logo"] = nullptr;
        const qint64 customer
            = store.insert(Table::Customers, Json{{"atelier_id", 1}, {"name", "Awa"}})["id"].get<qint64>();
        const qint64 order = ordertest::addOrder(store, customer,
                                                 {{"order_number", ref.toStdString()},
                                                  {"status", "registered"},
                                                  {"total_cost", "10000.00"},
                                                  {"created_at", "2026-01-10T08:30:00.000000Z"}});
        // Lines are inserted exactly as articles() builds them, so checkLongSheet can find each
        // price.
        for (const OrderItem &line : articles(items))
            store.insert(Table::OrderItems,
                         Json{{"order_id", order},
                              {"name", line.name->toStdString()},
                              {"quantity", 1},
                              {"unit_price", line.unitPrice->toStdString()},
                              {"subtotal", line.subtotal->toStdString()}});
        // One sale for the order, holding a single 4000.00 cash payment.
        const qint64 sale = ordertest::addSale(store, order);
        store.insert(Table::Payments,
                     Json{{"transaction_id", sale},
                          {"amount_paid", "4000.00"},
                          {"payment_date", "11/01/2026"},
                          {"payment_method", "Espèce"}});
        // The user, the transactions and the orders are awaited in turn, so the screen opens on
        // loaded data.
        testsupport::await(userProvider().fetchUser());
        testsupport::await(transactionProvider().getAllTransactions());
        testsupport::await(orderProvider().getAllOrders());
        return m_scene->push(new CommandeDetailsScreen(int(order)));
    }

    void press(CommandeDetailsScreen *screen, const QString &name)
    {
        auto *button = screen->findChild<QToolButton *>(name);
        QVERIFY(button);
        // QTRY waits for the button to be shown and enabled, which may happen only after the
        // screen has loaded.
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // One folder for every test in the run; QTemporaryDir removes it with its files when the test
    // object is destroyed.
    QTemporaryDir m_files;
    // Replaced by openFile and reset in cleanup.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

// QTEST_MAIN creates the application and runs each private slot as a test, with initTestCase first
// and cleanup after each test.
QTEST_MAIN(OrderSheetTest)
#include "order_sheet_test.moc"
