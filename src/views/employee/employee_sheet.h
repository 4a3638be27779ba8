#pragma once

#include <QString>

class BottomSheet;
class EmployeeForm;
class QWidget;

// The pieces the employee list and the employee file share.
namespace employee_sheet {

// A white strip across the page (under the app bar).
QWidget *whiteStrip(QWidget *parent);

// Opens the sheet titled `title` over `page`: 0.9 of its height at first, dragged between 0.4 and 0.95, its
// content scrolling. The sheet borrows `form` while it is open and gives it back to `page` when it closes, with
// everything typed in it.
BottomSheet *open(QWidget *page, const QString &title, EmployeeForm *form);

} // namespace employee_sheet
