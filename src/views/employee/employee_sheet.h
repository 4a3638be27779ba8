#pragma once

#include "models/api_response.h"
#include "models/employee.h"
#include "views/employee/employee_form.h"
#include "views/widgets/outcome.h"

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
// place meanwhile. The answer lands whether or not the form is still there: on success the
// employee list reloads, the server's message shows in green on black, `done` runs (while the form is there) and
// `sheet` closes; on failure the error text shows in red on black. Gives whether the save succeeded.
using Send = std::function<QCoro::Task<ApiResponse<Employee>>(const EmployeeForm::Values &)>;
QCoro::Task<bool> submit(EmployeeForm *form, BottomSheet *sheet, Send send, Outcome::Step done = {});

} // namespace employee_sheet
