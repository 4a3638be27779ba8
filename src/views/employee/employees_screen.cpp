/*
 * Builds the staff list screen. The list follows employeeProvider() through an AsyncValueView,
 * which calls buildList with each employee list it gets. The search field feeds setQuery, which
 * filters the EmployeeListModel and picks the empty message. A tap goes through openEmployee. That
 * method either pushes the employee file or, in picker mode, pops the navigator with the employee,
 * at most once. The add button opens a sheet around the one EmployeeForm, and the form's save
 * request is validated before addEmployee submits it.
 */
#include "views/employee/employees_screen.h"

#include "providers/employee_provider.h"
#include "services/others/employee_service.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/employee/employee_card_delegate.h"
#include "views/employee/employee_form.h"
#include "views/employee/employee_infos_screen.h"
#include "views/employee/employee_list_model.h"
#include "views/employee/employee_sheet.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/empty_view.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/refresh_area.h"
#include "views/widgets/search_field.h"

#include <QHBoxLayout>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EmployeesScreen::EmployeesScreen(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title), m_model(new EmployeeListModel(this)),
      m_search(new SearchField(u"Rechercher un employé..."_s)),
      m_listArea(new AsyncValueView(AsyncValueView::Style::standard())),
      m_form(new EmployeeForm(u"Numéro de téléphone"_s, u"Enregistrer l'employé"_s, this))
{
    setObjectName(u"employeesScreen"_s);
    // The form is shown only inside the sheet that openBottomSheet opens, so it starts hidden.
    m_form->hide();
    QVBoxLayout *column
        = page_frame::build(this, m_title, {20, QFont::Bold}, true, [] { employeeProvider().getAllEmployees(); });
    // The add button goes on the app bar that page_frame::build made; without such a bar the
    // screen has no add button.
    if (auto *bar = findChild<AppBar *>()) {
        auto *add = new QToolButton(bar);
        add->setObjectName(u"addEmployeeToolButton"_s);
        theme::setRole(add, theme::Role::Icon);
        add->setIcon(icons::icon(icons::personAdd, colours::indigo));
        add->setIconSize(QSize(24, 24));
        add->setToolTip(u"Ajouter un employé"_s);
        add->setAccessibleName(u"Ajouter un employé"_s);
        add->setCursor(Qt::PointingHandCursor);
        connect(add, &QToolButton::clicked, this, &EmployeesScreen::openBottomSheet);
        bar->addActionWidget(add);
    }

    QWidget *searchStrip = page_frame::whiteStrip(this);
    auto *searchRow = new QHBoxLayout(searchStrip);
    searchRow->setContentsMargins(16, 4, 16, 12);
    m_search->setParent(searchStrip);
    m_search->setObjectName(u"employeeSearchLineEdit"_s);
    searchRow->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &EmployeesScreen::setQuery);
    column->addWidget(searchStrip);

    m_listArea->setParent(this);
    m_listArea->setObjectName(u"employeesAsyncValueView"_s);
    column->addWidget(m_listArea, 1);

    connect(m_form, &EmployeeForm::saveRequested, this, [this] {
        if (m_form->validate())
            addEmployee();
    });
    // buildList runs for each employee list the provider yields.
    m_listArea->follow(employeeProvider(), [this](const QList<Employee> &employees) { return buildList(employees); });
}

EmployeesScreen::~EmployeesScreen() = default;

bool EmployeesScreen::isPicker() const
{
    // Picker mode depends on this exact title, so any other title, "Employés" included, gives the
    // employee-file behaviour.
    return m_title == u"Choisir l'employé"_s;
}

QWidget *EmployeesScreen::buildList(const QList<Employee> &employees)
{
    // Each new list rebuilds the card area around the same model and replaces m_area, so
    // updateListArea and later searches act on the newest area.
    m_model->setEmployees(employees);
    const card_list::Area area = card_list::area(
        u"employees"_s, m_title, m_model, new EmployeeCardDelegate(), icons::people,
        [] { return employeeProvider().getAllEmployees(); }, m_listArea);
    card_list::openOnTap(area.list, this, [this](const QModelIndex &index) { openEmployee(index); });
    m_area = area;
    updateListArea();
    return area.stack;
}

void EmployeesScreen::setQuery(const QString &text)
{
    // Lowered once here, so the model's filter and the empty message both see the same text.
    m_query = text.toLower();
    m_model->setQuery(m_query);
    updateListArea();
}

void EmployeesScreen::updateListArea()
{
    // An empty model shows a message. With no query it says no employee is recorded; with a query
    // it echoes the lowered query, so typing "Ali" gives Aucun résultat pour "ali".
    m_area.showList(m_model->rowCount() > 0,
                    m_query.isEmpty() ? u"Aucun employé enregistré"_s
                                      : u"Aucun résultat pour \""_s + m_query + u"\""_s);
}

void EmployeesScreen::openEmployee(const QModelIndex &index)
{
    // m_handedBack stops a second tap from popping the picker again after it has already handed an
    // employee back.
    if (!index.isValid() || m_handedBack)
        return;
    Navigator *navigator = Navigator::of(this);
    // Taps are ignored unless this screen is the navigator's current page, for example while
    // another page is pushed over it.
    if (!navigator || navigator->currentPage() != this)
        return;
    const Employee &employee = m_model->employeeAt(index.row());
    if (isPicker()) {
        // Set before the pop, so any tap that arrives during the pop is dropped by the check
        // above.
        m_handedBack = true;
        navigator->pop<Employee>(employee);
        return;
    }
    // An employee without an id opens the file with id 0.
    navigator->push(new EmployeeInfosScreen(employee.id.value_or(0)));
}

void EmployeesScreen::openBottomSheet()
{
    // A sheet that is still alive is shown again instead of building a second one around the same
    // form.
    if (BottomSheet::openAgain(m_sheet))
        return;
    m_sheet = employee_sheet::open(this, u"Ajouter un employé"_s, m_form);
}

QCoro::Task<void> EmployeesScreen::addEmployee()
{
    EmployeeForm *form = m_form;
    // submit receives the form, the sheet, the service call built from the form's values, and a
    // callback that empties the form's entry.
    co_await employee_sheet::submit(
        form, m_sheet,
        [](const EmployeeForm::Values &v) {
            return employee_service::addEmployee(v.name, v.phone, v.email, v.address, v.role, v.type, v.salaryRate,
                                                 v.paymentCycle, v.isExternal);
        },
        [form] { form->clearEntry(); });
}
