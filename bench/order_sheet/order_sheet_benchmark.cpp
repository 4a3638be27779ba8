// The order sheet of an order with 50 items and 20 payments built to PDF bytes (target: 50 ms), beside an empty A5
// landscape page written by the same PDF writer in the same run: the floor that the writer alone costs.

#include "views/commande/order_sheet_document.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

order_sheet::Content largeOrder()
{
    order_sheet::Content content;
    content.workshopName = u"Atelier Couture Élégance"_s;
    content.workshopDescription = u"Couture sur mesure, retouches et confection de tenues traditionnelles."_s;
    content.workshopPhone = u"+228 22 21 45 67"_s;
    content.workshopAddress = u"Boulevard du 13 Janvier, Lomé"_s;
    // A solid 256 × 256 square gives the sheet an image to embed.
    QImage logo(256, 256, QImage::Format_RGB32);
    logo.fill(QColor(0x3F, 0x51, 0xB5));
    content.logo = logo;
    content.ref = u"CMD-2026-0042"_s;
    content.createdAt = u"10/01/2026 à 08:30"_s;
    content.deliveryDate = u"20/01/2026"_s;
    content.customerName = u"Akossiwa Mensah"_s;
    content.customerPhone = u"+228 91 00 00 00"_s;
    for (int i = 0; i < 50; ++i) {
        OrderItem item;
        // The quantity cycles through 1 to 4, and the subtotal is 12500 times that quantity: i = 6
        // gives 3 and "37500.00".
        item.quantity = QString::number(1 + i % 4);
        item.name = u"Complet veste en pagne wax n°%1"_s.arg(i + 1);
        item.unitPrice = u"12500.00"_s;
        item.subtotal = QString::number(12500 * (1 + i % 4)) + u".00"_s;
        content.items.append(item);
    }
    for (int i = 0; i < 20; ++i) {
        PaymentInstallment payment;
        // Dates run from 01/01 to 20/01, with the day padded to two digits.
        payment.paymentDate = u"%1/01/2026"_s.arg(i + 1, 2, 10, QChar(u'0'));
        payment.amountPaid = u"5000.00"_s;
        // Even rounds pay in cash and odd rounds by Flooz, so both methods show up on the sheet.
        payment.paymentMethod = i % 2 ? u"Flooz"_s : u"Espèce"_s;
        content.payments.append(payment);
    }
    content.currency = u"XOF"_s;
    content.total = 1562500;
    return content;
}

void sheet(benchmark::State &state)
{
    // The content is built once outside the loop, so only the PDF building is timed.
    const order_sheet::Content content = largeOrder();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = order_sheet::toPdf(content);
        // The counter reports the size of the last PDF; every round builds the same content.
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(size);
}

void emptyPage(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            // 210 × 148 mm set as portrait has the shape of an A5 page on its side, with no
            // margins.
            writer.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 148), QPageSize::Millimeter), QPageLayout::Portrait,
                                             QMarginsF(0, 0, 0, 0)));
            QPainter painter(&writer);
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}

} // namespace

// Each benchmark runs for at least one second; the empty page is registered first, so the floor is
// reported before the sheet.
BENCHMARK(emptyPage)->Name("order_sheet/empty_a5_page")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(sheet)->Name("order_sheet/50_items_20_payments")->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication may remove the options it recognises from argc and argv before the benchmark
    // library reads the rest.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
