// The employee search and the employee file, in the real screens:
//  - "employeeSearchKeystroke": 2,000 employees with 20 transactions each, in the list model with its painting
//    delegate and a shown card list (target: 4 ms); "laidOut:1" also runs the event loop until the view has laid
//    out its first batch of rows.
//  - "employeeFileOpened": the employee file of an employee paid 20, 500 or 5,000 times, from the press on the
//    employee's card in the employee list (the screen "Employés" opened as the home page opens it, its list loaded
//    from the fake back-end over HTTPS) until the file's pay history has painted and the work that followed is
//    done (target: median 50 ms, the first press too, whatever the count). Counters: the widgets the open file
//    holds, and the growth of resident memory at the first opening (target: 30 MiB for 5,000), whose press is the
//    first press timed.
//  - "employeeFileScrolled": one page down through the pay history, to the next frame painted.
// At the end each count and the memory are judged; the exit status is 1 when a target is missed. Run it offscreen
// (QT_QPA_PLATFORM=offscreen is the default here).

#include "app_window.h"
#include "backend_thread.h"
#include "process_memory.h"
#include "providers/employee_provider.h"
#include "screen_answers.h"
#include "screen_bench.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/employee/employee_card_delegate.h"
#include "views/employee/employee_infos_screen.h"
#include "views/employee/employee_list_model.h"
#include "views/employee/employees_screen.h"
#include "views/widgets/card_list.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QListView>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr double fileTargetMs = 50;
constexpr double fileGrowthTargetMiB = 30;
double fileGrowthMiB = -1; // until measured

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
    std::unique_ptr<QListView> view(card_list::make(u"employeesListView"_s, u"Employés"_s, nullptr));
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

// The application's window with its page stack, signed in to a back-end that holds employees paid 20, 500 and
// 5,000 times (ids 1, 2, 3), showing the employee list.
struct StaffScene
{
    StaffScene()
    {
        session.backend().scriptJson("GET", u"/api/employees/1"_s,
                                     QByteArray::fromStdString(benchdata::employeesAnswer({20, 500, 5'000})));
        navigator = benchsupport::frameWindow(window);
        navigator->push(new QWidget());
        window.show();
        navigator->push(new EmployeesScreen(u"Employés"_s));
        if (!benchsupport::runUntil(
                [this] {
                    list = navigator->currentPage()->findChild<QListView *>(u"employeesListView"_s);
                    return window.windowHandle()->isExposed() && list && list->isVisible()
                        && list->model()->rowCount() == 3 && list->visualRect(list->model()->index(2, 0)).isValid();
                },
                std::chrono::seconds(60)))
            qFatal("the employee list never came");
        benchsupport::runFor(std::chrono::milliseconds(200));
    }

    static int idFor(int payCount) { return payCount == 20 ? 1 : payCount == 500 ? 2 : 3; }

    benchsupport::SignedInSession session;
    QMainWindow window;
    Navigator *navigator = nullptr;
    QListView *list = nullptr;
};

StaffScene *scene = nullptr;

// Sees a paint of the pay history of the file that a press opens.
class HistoryPaintWatch final : public QObject
{
public:
    HistoryPaintWatch() { qApp->installEventFilter(this); }
    ~HistoryPaintWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType())
            for (auto *widget = static_cast<QWidget *>(object); widget && !painted; widget = widget->parentWidget())
                painted = widget->objectName() == u"payHistoryListView"_s;
        return false;
    }
};

std::string fileName(int payCount)
{
    return "employee file, " + std::to_string(payCount) + " payments";
}

// A press on the card of employee `id` in the list, until the file's pay history has painted and the work that
// followed is done; the time is noted under `payCount`. Returns the file.
EmployeeInfosScreen *openFile(int id, int payCount)
{
    QListView *list = scene->list;
    const auto *employees = static_cast<const EmployeeListModel *>(list->model());
    int row = 0;
    while (row < employees->rowCount() && employees->employeeAt(row).id.value_or(0) != id)
        ++row;
    HistoryPaintWatch watch;
    QElapsedTimer clock;
    clock.start();
    benchsupport::click(list->viewport(), list->visualRect(employees->index(row, 0)).center());
    if (!benchsupport::runUntilSettled([&] { return watch.painted; }, [] { return scene->navigator->currentPage(); },
                                       std::chrono::seconds(120)))
        qFatal("the pay history never painted");
    benchsupport::pressTimes()[fileName(payCount)].push_back(double(clock.nsecsElapsed()) / 1e9);
    auto *file = qobject_cast<EmployeeInfosScreen *>(scene->navigator->currentPage());
    if (!file || file->employeeId() != id)
        qFatal("the press did not open the employee's file");
    return file;
}

void closeFile()
{
    scene->navigator->pop();
    benchsupport::runUntil([] { return false; }, std::chrono::milliseconds(20)); // the page goes later
}

void employeeFileOpened(benchmark::State &state)
{
    const int payCount = int(state.range(0));
    const int id = StaffScene::idFor(payCount);
    double widgets = 0;
    for (auto _ : state) {
        const int before = int(QApplication::allWidgets().size());
        openFile(id, payCount);
        state.SetIterationTime(benchsupport::pressTimes()[fileName(payCount)].back());
        widgets = double(QApplication::allWidgets().size() - before);
        closeFile();
    }
    state.counters["widgets"] = widgets;
}

// Resident memory that the first opening of a file adds, once every page of its history has been painted.
void employeeFileMemory(benchmark::State &state)
{
    const int payCount = int(state.range(0));
    const int id = StaffScene::idFor(payCount);
    double growth = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = statusMiB("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        EmployeeInfosScreen *file = openFile(id, payCount);
        auto *page = file->findChild<QScrollArea *>(u"employeeInfosScrollArea"_s);
        auto *history = file->findChild<QListView *>(u"payHistoryListView"_s);
        benchsupport::PaintWatch watch(history->viewport());
        for (QScrollBar *bar = page->verticalScrollBar(); bar->value() < bar->maximum();) {
            watch.painted = false;
            bar->setValue(bar->value() + bar->pageStep());
            benchsupport::runUntil([&] { return watch.painted; }, std::chrono::seconds(10));
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        growth = statusMiB("VmRSS:") - before;
        closeFile();
    }
    state.counters["rssGrowthMiB"] = growth;
    fileGrowthMiB = growth;
}

// One page down the history, to the frame that shows it; back to the top when the end is reached.
void employeeFileScrolled(benchmark::State &state)
{
    const int payCount = int(state.range(0));
    EmployeeInfosScreen *file = openFile(StaffScene::idFor(payCount), payCount);
    QScrollBar *bar = file->findChild<QScrollArea *>(u"employeeInfosScrollArea"_s)->verticalScrollBar();
    benchsupport::PaintWatch watch(file->findChild<QListView *>(u"payHistoryListView"_s)->viewport());
    for (auto _ : state) {
        watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        if (!benchsupport::runUntil([&] { return watch.painted; }, std::chrono::seconds(10)))
            qFatal("the history never painted");
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    closeFile();
}

} // namespace

BENCHMARK(employeeSearchKeystroke)->ArgName("laidOut")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// First, so that it measures the first opening of the file, its rows made and painted down to the last; its press is
// the first press timed.
BENCHMARK(employeeFileMemory)
    ->ArgName("transactions")
    ->Arg(5'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// Each opening is one run: the median and the worst of 20.
BENCHMARK(employeeFileOpened)
    ->ArgName("transactions")
    ->Arg(20)
    ->Arg(500)
    ->Arg(5'000)
    ->Apply(benchsupport::timedRepetitions<1, 20>);
BENCHMARK(employeeFileScrolled)
    ->ArgName("transactions")
    ->Arg(20)
    ->Arg(5'000)
    ->Apply(benchsupport::timedRepetitions<20, 10>);

int main(int argc, char **argv)
{
    return benchsupport::runScreenBenchmarks(argc, argv, scene, [] {
        bool met = true;
        for (const int payCount : {5'000, 500, 20})
            met = benchsupport::judgePresses(fileName(payCount), fileTargetMs, fileTargetMs) && met;
        if (fileGrowthMiB >= 0)
            std::printf("employee file, first opening: memory %+.1f MiB (target <= %.0f)\n", fileGrowthMiB,
                        fileGrowthTargetMiB);
        return met && fileGrowthMiB <= fileGrowthTargetMiB;
    });
}
