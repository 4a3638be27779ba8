// The employee search and the employee file's figures (target: 4 ms each).
//  - "employeeSearchKeystroke": 2,000 employees with 20 transactions each, in the list model with its painting
//    delegate and a shown card list; "laidOut:1" also runs the event loop until the view has laid out its first
//    batch of rows.
//  - "employeeFileFigures": the paid and due totals, the pending count and the order of the pay history, newest first,
//  for
//    one employee with 5,000 transactions.

#include "views/employee/employee_card_delegate.h"
#include "views/employee/employee_figures.h"
#include "views/employee/employee_list_model.h"
#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/page_frame.h"

#include <QApplication>
#include <QDate>
#include <QListView>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QList<Transaction> payOf(int count, int seed)
{
    static const std::array<const char16_t *, 4> statuses{u"paid", u"partially_paid", u"unpaid", u"pending"};
    QList<Transaction> transactions;
    transactions.reserve(count);
    for (int i = 0; i < count; ++i) {
        Transaction transaction;
        transaction.id = seed * 100'000 + i;
        transaction.amount = u"%1.00"_s.arg(50'000 + (i % 9) * 2'500);
        transaction.paidAmount = u"%1.50"_s.arg(25'000 + (i % 7) * 5'000);
        transaction.status = QString::fromUtf16(statuses[std::size_t(i + seed) % statuses.size()]);
        const QDate day = QDate(2010, 1, 1).addDays((i * 37 + seed) % 5'000);
        // Most dates as the entry writes them, some as the server's ISO form, a few unreadable.
        if (i % 10 == 3)
            transaction.transactionDate = day.toString(Qt::ISODate);
        else if (i % 50 == 7)
            transaction.transactionDate = u"31/02/2024"_s;
        else
            transaction.transactionDate = day.toString(u"dd/MM/yyyy"_s);
        transactions.append(std::move(transaction));
    }
    return transactions;
}

QList<Employee> makeEmployees()
{
    static const std::array<const char16_t *, 8> names{u"Akossiwa", u"Kofi", u"Élodie", u"Yao",
                                                       u"Mawuli",   u"Sena", u"Dzifa",  u"Edem"};
    static const std::array<const char16_t *, 4> roles{u"Couturière", u"Brodeur", u"Apprentie", u"Chef Coupeur"};
    QList<Employee> employees;
    employees.reserve(2'000);
    for (int i = 0; i < 2'000; ++i) {
        Employee employee;
        employee.id = i + 1;
        employee.name = QString::fromUtf16(names[std::size_t(i) % names.size()]) + u" Mensah "_s + QString::number(i);
        employee.phone = u"+228 90 %1 %2"_s.arg(i / 100, 2, 10, QChar(u'0')).arg(i % 100, 2, 10, QChar(u'0'));
        employee.role = QString::fromUtf16(roles[std::size_t(i) % roles.size()]);
        employee.type = i % 3 == 2 ? u"contractor"_s : u"salary"_s;
        employee.salaryRate = u"%1.00"_s.arg(40'000 + i % 10 * 5'000);
        employee.isActive = i % 11 == 10 ? 0 : 1;
        employee.transactions = payOf(20, i);
        employees.append(std::move(employee));
    }
    return employees;
}

// Typing one more letter, then taking it back: "a" keeps most employees, "ak" an eighth.
void employeeSearchKeystroke(benchmark::State &state)
{
    const bool laidOut = state.range(0) != 0;
    EmployeeListModel model;
    model.setEmployees(makeEmployees());
    std::unique_ptr<QListView> view(page_frame::cardList(u"employeesListView"_s, u"Employés"_s));
    EmployeeCardDelegate delegate;
    view->setItemDelegate(&delegate);
    view->setModel(&model);
    view->resize(480, 800);
    view->show();
    auto settle = [&view] {
        const QPoint top(view->viewport()->width() / 2, 10);
        for (int turn = 0; turn < 1000 && view->model()->rowCount() > 0 && !view->indexAt(top).isValid(); ++turn)
            QCoreApplication::processEvents();
    };
    settle();
    const std::array<QString, 2> queries{u"ak"_s, u"a"_s};
    std::size_t next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        model.setQuery(queries[next]);
        next = 1 - next;
        if (laidOut)
            settle();
        rows += model.rowCount();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void employeeFileFigures(benchmark::State &state)
{
    const QList<Transaction> transactions = payOf(5'000, 1);
    for (auto _ : state) {
        const employee_figures::Figures figures = employee_figures::figuresOf(transactions);
        const std::vector<qsizetype> history = employee_figures::historyOrder(transactions);
        benchmark::DoNotOptimize(figures.paid);
        benchmark::DoNotOptimize(history.data());
    }
}

} // namespace

BENCHMARK(employeeSearchKeystroke)->ArgName("laidOut")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(employeeFileFigures)->Unit(benchmark::kMillisecond);

// The widgets need the application object, made before the benchmarks run and gone after them.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    icons::loadFont();
    theme::apply(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
