#pragma once

#include "models/api_response.h"
#include "models/employee.h"
#include "views/employee/employee_form.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class BottomSheet;
class QWidget;

// The pieces the employee list and the employee file share.
namespace employee_sheet {

// Opens the sheet titled `title` over `page`: 0.9 of its height at first, dragged between 0.4 and 0.95, its
// content scrolling. The sheet borrows `form` while it is open and gives it back to `page` when it closes, with
// everything typed in it.
BottomSheet *open(QWidget *page, const QString &title, EmployeeForm *form);

// Sends what `form` holds through `send`, once: nothing while a save of the form runs, the spinner in the button's
// place meanwhile. On success it reloads the employee list, shows the server's message in green on black and gives
// true; on failure it shows the error text in red on black and gives false. False too when the form is gone by then.
using Send = std::function<QCoro::Task<ApiResponse<Employee>>(const EmployeeForm::Values &)>;
QCoro::Task<bool> submit(EmployeeForm *form, Send send);

} // namespace employee_sheet
