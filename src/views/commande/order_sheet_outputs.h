#pragma once

#include "models/order.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The order sheet's three outputs, offered by the order file's app bar. Each builds the sheet anew (the logo
// fetched again) from the order and what the application holds now; a dialog opens once the press that asked for it
// has returned. Closing the order file while its sheet is being built ends that output: no dialog, no file, nothing
// said.
namespace order_sheet_outputs {

// The system's print dialog for the job "Document"; the page stays A5 landscape whatever paper the dialog chose.
QCoro::Task<void> printCommande(QWidget *screen, Order order);
// Writes the sheet in the application's own temporary folder and opens it with the default application.
QCoro::Task<void> shareCommande(QWidget *screen, Order order);
// Writes the sheet where the user chooses in the save dialog "Enregistrer la commande", then says so (or why not).
QCoro::Task<void> saveCommande(QWidget *screen, Order order);

// The folder of the sheets opened with the default application: made for this run, readable by its user only.
QString temporaryFolder();

// Tests answer the print dialog: given the printer as the dialog would leave it, true prints.
void setPrintAnswerForTests(std::function<bool(QPrinter &)> answer);

} // namespace order_sheet_outputs
