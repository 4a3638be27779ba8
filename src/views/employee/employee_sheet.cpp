/*
 * Opens the bottom sheet around a borrowed employee form and runs a save through it. open() moves
 * the form into the sheet's scrolled content. When the sheet closes, the form goes back to the
 * page, hidden, if both still exist. submit() refuses a second send while the form is busy, and
 * Outcome takes the answer from there: it reloads the employees, clears the busy state and reports
 * the result.
 */
#include "views/employee/employee_sheet.h"

#include "providers/reloads.h"
#include "views/base/constants.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/employee/employee_form.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/labels.h"
#include "views/widgets/outcome.h"
#include "views/widgets/page_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace employee_sheet {

BottomSheet *open(QWidget *page, const QString &title, EmployeeForm *form)
{
    // Opens at 0.9 of the page's height and can be dragged between 0.4 and 0.95.
    auto *sheet = new BottomSheet(page, BottomSheet::Sizing{0.9, 0.4, 0.95});
    sheet->setAccessibleName(title);
    QScrollArea *scroll = page_frame::scrollArea(u"employeeSheetScrollArea"_s, u"employeeSheetContent"_s);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QVBoxLayout(scroll->widget());
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(16);
    column->addWidget(labels::text(title, 20, QFont::Bold, shades::black87, scroll->widget(), u"sheetTitleLabel"_s));
    form->setParent(scroll->widget());
    column->addWidget(form);
    column->addStretch(1);
    form->show();
    sheet->body()->addWidget(scroll, 1);

    QPointer<EmployeeForm> borrowed(form);
    QPointer<QWidget> owner(page);
    // QPointers because the form or the page may be destroyed before the sheet closes. Using
    // `page` as the context also drops the connection along with the page.
    QObject::connect(sheet, &BottomSheet::closed, page, [borrowed, owner] {
        if (borrowed && owner) {
            borrowed->hide();
            borrowed->setParent(owner);
        }
    });
    sheet->open();
    form->nameEdit()->setFocus(Qt::OtherFocusReason);
    return sheet;
}

QCoro::Task<bool> submit(EmployeeForm *form, BottomSheet *sheet, Send send, Outcome::Step done)
{
    // A second press while the first is on its way would save the employee twice.
    if (form->isBusy())
        co_return false;
    Outcome outcome(
        form, sheet,
        {.reload = {reloads::employees}, .settle = [form] { form->setBusy(false); }, .done = std::move(done)});
    form->setBusy(true);
    // The values are read before the wait. Whatever happens to the form during the send is left to
    // Outcome::land().
    ApiResponse<Employee> response = co_await send(form->values());
    co_return co_await outcome.land(response);
}

} // namespace employee_sheet
