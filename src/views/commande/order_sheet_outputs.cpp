/*
 * Gives the order sheet its three outputs: printing, a PDF written to a temporary folder and
 * opened by the system, and a PDF saved where the user chooses. Each output first awaits sheetFor,
 * which collects the content and waits for the press to return, and it stops there when the screen
 * has gone. Printing paints the sheet straight onto the printer in points. Sharing and saving
 * write the PDF bytes through writeWhole. A function given to setPrintAnswerForTests takes the
 * print dialog's place.
 */
#include "views/commande/order_sheet_outputs.h"

#include "platform/file_dialogs.h"
#include "platform/file_launcher.h"
#include "views/base/constants.h"
#include "views/base/theme.h"
#include "views/commande/order_sheet_document.h"
#include "views/widgets/after_press.h"
#include "views/widgets/window_hold.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace order_sheet_outputs {

namespace {

// Empty unless a test sets it; printCommande then opens the real dialog.
std::function<bool(QPrinter &)> &printAnswer()
{
    static std::function<bool(QPrinter &)> answer;
    return answer;
}

// No printer margins: order_sheet::paint draws its own 2 cm margins from the page's top-left
// corner.
QPageLayout sheetLayout()
{
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
}

// The bytes in `path`, all of them or none: nothing when written, else the reason.
std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file, and only commit() replaces the target, so a short
    // write or a failed commit leaves the earlier file untouched and returns the reason.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace

void setPrintAnswerForTests(std::function<bool(QPrinter &)> answer)
{
    printAnswer() = std::move(answer);
}

QString temporaryFolder()
{
    // One folder per process, made on the first call; an empty path when it could not be made, and
    // shareCommande then stops.
    static QTemporaryDir folder(QDir::tempPath() + u"/ourlette-documents-XXXXXX"_s);
    return folder.isValid() ? folder.path() : QString();
}

namespace {

// The sheet of `order` for the output that `screen` asked for, its dialog free to open: built, and the press that
// asked for it returned. Nothing once the screen has gone: closing the order file ends its outputs.
QCoro::Task<std::optional<order_sheet::Content>> sheetFor(QPointer<QWidget> screen, Order order)
{
    order_sheet::Content content = co_await order_sheet::collect(std::move(order), screen);
    // Awaited after the content is collected; the screen is checked only after both waits.
    co_await after_press::returned();
    if (!screen)
        co_return std::nullopt;
    co_return content;
}

} // namespace

QCoro::Task<void> printCommande(QWidget *screen, Order order)
{
    QPointer<QWidget> shown(screen);
    const std::optional<order_sheet::Content> content = co_await sheetFor(shown, std::move(order));
    if (!content)
        co_return;

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(u"Document"_s);
    printer.setFullPage(true);
    printer.setPageLayout(sheetLayout());
    bool accepted = false;
    // Set by tests: it answers for the user and may change the printer's settings.
    if (printAnswer()) {
        accepted = printAnswer()(printer);
    } else {
        // shown is still set here, because sheetFor returned content and nothing has been awaited
        // since.
        QPrintDialog dialog(&printer, shown->window());
        dialog.setWindowTitle(u"Imprimer"_s);
        WindowHold::whileShown(&dialog);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        co_return;
    // The page is the sheet's, whatever paper the dialog asked for.
    printer.setFullPage(true);
    printer.setPageLayout(sheetLayout());
    QPainter painter;
    if (!painter.begin(&printer))
        co_return;
    // Converts points to device pixels; at 600 dpi, for example, one point is 8.33 pixels.
    const double scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    order_sheet::paint(painter, printer, *content);
    painter.end();
}

QCoro::Task<void> shareCommande(QWidget *screen, Order order)
{
    const std::optional<order_sheet::Content> content = co_await sheetFor(screen, order);
    const QString folder = temporaryFolder();
    if (!content || folder.isEmpty())
        co_return;
    const QString path = folder + u"/"_s + order_sheet::fileNameFor(order.ref);
    // A failed write ends sharing without a message.
    if (writeWhole(path, order_sheet::toPdf(*content)))
        co_return;
    co_await file_launcher::open(path);
}

QCoro::Task<void> saveCommande(QWidget *screen, Order order)
{
    QPointer<QWidget> shown(screen);
    const std::optional<order_sheet::Content> content = co_await sheetFor(shown, order);
    if (!content)
        co_return;
    const QByteArray bytes = order_sheet::toPdf(*content);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::optional<QString> path = WindowHold::around(shown, [&] {
        return file_dialogs::saveFileName(
            shown,
            {u"Enregistrer la commande"_s, folder + u"/"_s + order_sheet::fileNameFor(order.ref), u"PDF (*.pdf)"_s});
    });
    if (!path)
        co_return;
    if (const std::optional<QString> failure = writeWhole(*path, bytes)) {
        constants::simpleSnackBarMethod(u"Échec de l'enregistrement du PDF : "_s + *failure, colours::red,
                                        colours::black);
        co_return;
    }
    // The success message needs the screen to still be open; a failure is reported either way.
    if (shown)
        constants::simpleSnackBarMethod(u"PDF enregistré avec succès"_s, colours::green, colours::black);
}

} // namespace order_sheet_outputs
