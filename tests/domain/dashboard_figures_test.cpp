// The dashboard's figures over the held lists, with a fixed clock.

#include "domain/dashboard_figures.h"
#include "support/dates.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Every expected day in the rows below counts from this fixed moment, 5 March 2024 at 10:30.
const QDateTime now(QDate(2024, 3, 5), QTime(10, 30));

// Fills only the status, delivery text and reference; the reference defaults to empty and only
// names orders in the comparisons.
Order order(const QString &status, const std::optional<QString> &delivery, const QString &ref = {})
{
    Order o;
    o.status = status;
    o.deliveryDate = delivery;
    o.ref = ref;
    return o;
}

// Amounts stay texts, as the records hold them, so the figures' own reading of numbers is
// exercised.
Transaction transaction(const QString &type, const QString &status, const QString &amount, const QString &paid)
{
    Transaction t;
    t.type = type;
    t.status = status;
    t.amount = amount;
    t.paidAmount = paid;
    return t;
}

// Turns the figures' order pointers into their references in list order, so a list compares with
// one QStringList; an absent reference reads as empty.
QStringList refs(const QList<const Order *> &orders)
{
    QStringList list;
    for (const Order *o : orders)
        list.append(o->ref.value_or(QString()));
    return list;
}
} // namespace

// Lets the data columns carry std::optional<QDate>, which QTest needs registered as a metatype.
Q_DECLARE_METATYPE(std::optional<QDate>)

class DashboardFiguresTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliveryDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QDate>>("day");
        const std::optional<QDate> none;
        QTest::newRow("dd/MM/yyyy") << u"05/03/2024"_s << std::optional(QDate(2024, 3, 5));
        QTest::newRow("d/M/yyyy") << u"5/3/2024"_s << std::optional(QDate(2024, 3, 5));
        QTest::newRow("blanks around") << u"  05/03/2024 "_s << std::optional(QDate(2024, 3, 5));
        QTest::newRow("ISO date") << u"2024-03-05"_s << std::optional(QDate(2024, 3, 5));
        QTest::newRow("ISO date and time") << u"2024-03-05 14:30:00"_s << std::optional(QDate(2024, 3, 5));
        // 23:30 at UTC-2 is 01:30 UTC on the next day, so 6 March is expected rather than the
        // written day.
        QTest::newRow("zoned ISO read by its UTC day")
            << u"2024-03-05T23:30:00-02:00"_s << std::optional(QDate(2024, 3, 6));
        QTest::newRow("Z suffix") << u"2024-03-05T00:10:00.000Z"_s << std::optional(QDate(2024, 3, 5));
        // February 2024 has 29 days, so once the strict form refuses 31/02 the day, month and year
        // pieces roll over by two days to 2 March.
        QTest::newRow("strict refuses 31/02, the cut rolls over")
            << u"31/02/2024"_s << std::optional(QDate(2024, 3, 2));
        QTest::newRow("dashes roll over") << u"31-02-2024"_s << std::optional(QDate(2024, 3, 2));
        // The pieces are taken as day, month and year whatever their size, so 2024 is a day of
        // March in year 5: addDays(2023) from 1 March lands on it.
        QTest::newRow("2024/03/05 is day 2024 of March year 5")
            << u"2024/03/05"_s << std::optional(QDate(5, 3, 1).addDays(2023));
        // Only '/', '-' and ISO forms are read; dots, missing or empty pieces and words give no
        // day.
        QTest::newRow("dotted is not a form") << u"05.03.2024"_s << none;
        QTest::newRow("two pieces") << u"05/03"_s << none;
        QTest::newRow("empty piece") << u"05//2024"_s << none;
        QTest::newRow("letters") << u"demain"_s << none;
        QTest::newRow("empty") << QString() << none;
        // Days too far away to count: their local midnight or the days to them do not fit.
        QTest::newRow("year 999999999") << u"1/1/999999999"_s << none;
        QTest::newRow("year 9999999") << u"1/1/9999999"_s << none;
        QTest::newRow("year 9999999 cut") << u"1-1-9999999"_s << none;
        // An ISO year with a sign is read even this far out, and 2000000 written as day/month/year
        // still fits.
        QTest::newRow("ISO year +999999") << u"+999999-01-01"_s << std::optional(QDate(999999, 1, 1));
        QTest::newRow("far, still countable") << u"1/1/2000000"_s << std::optional(QDate(2000000, 1, 1));
    }
    void deliveryDay()
    {
        QFETCH(QString, text);
        // QTEST compares the read day with the "day" column of the current row.
        QTEST(dates::readLenient(text), "day");
    }

    void emptyListsGiveZeroes()
    {
        // With no orders the rate is the text "0" rather than a division by zero, and every count
        // and amount is zero.
        const DashboardFigures figures = dashboard::compute({}, {}, now);
        QCOMPARE(figures.rate, u"0"_s);
        QCOMPARE(figures.orderCount, 0);
        QCOMPARE(figures.overdue, 0);
        QVERIFY(figures.dueToday.isEmpty() && figures.dueSoon.isEmpty() && figures.urgent.isEmpty());
        QCOMPARE(figures.balance, 0.0);
        QCOMPARE(figures.toCollect, 0.0);
    }

    // The rate is the share of in_progress orders as a whole percentage in text: 1 of 3 is 33.3
    // and gives "33", and 1 of 8 is 12.5, which rounds up to "13".
    void rate_data()
    {
        QTest::addColumn<int>("orders");
        QTest::addColumn<int>("inProgress");
        QTest::addColumn<QString>("rate");
        QTest::newRow("a third") << 3 << 1 << u"33"_s;
        QTest::newRow("12.5 rounds up") << 8 << 1 << u"13"_s;
        QTest::newRow("all") << 2 << 2 << u"100"_s;
        QTest::newRow("none") << 4 << 0 << u"0"_s;
    }
    void rate()
    {
        QFETCH(int, orders);
        QFETCH(int, inProgress);
        QList<Order> list;
        // The first inProgress orders are in_progress and the rest are registered, all undated, so
        // only the status shapes the rate.
        for (int i = 0; i < orders; ++i)
            list.append(order(i < inProgress ? u"in_progress"_s : u"registered"_s, std::nullopt));
        QTEST(dashboard::compute(list, {}, now).rate, "rate");
    }

    void countsAndAlerts()
    {
        // Statuses are compared exactly, so "Registered" counts toward orderCount but not toward
        // registered. The dotted date reads as no day, and "2024/03/05" reads as a day in year 10,
        // long past.
        const QList<Order> orders{
            order(u"completed"_s, u"05/03/2024"_s, u"done-today"_s),
            order(u"delivered"_s, u"05/03/2024"_s, u"delivered-today"_s),
            order(u"cancelled"_s, u"04/03/2024"_s, u"cancelled-yesterday"_s),
            order(u"blocked"_s, u"2024-03-01"_s, u"blocked-past"_s),
            order(u"in_progress"_s, u"2024-03-05"_s, u"open-today"_s),
            order(u"registered"_s, u"08/03/2024"_s, u"in-three-days"_s),
            order(u"registered"_s, u"09/03/2024"_s, u"in-four-days"_s),
            order(u"registered"_s, u"05.03.2024"_s, u"undated"_s),
            order(u"in_progress"_s, u"2024/03/05"_s, u"year-ten"_s),
            order(u"Registered"_s, std::nullopt, u"odd-case"_s),
        };
        const DashboardFigures f = dashboard::compute(orders, {}, now);
        QCOMPARE(f.orderCount, 10);
        QCOMPARE(f.registered, 3);
        QCOMPARE(f.inProgress, 2);
        QCOMPARE(f.completed, 1);
        QCOMPARE(f.delivered, 1);
        // Today is not overdue; cancelled, blocked and the year-ten date are.
        QCOMPARE(f.overdue, 3);
        // Due today takes the completed and the in_progress orders of 5 March but not the
        // delivered one; the ISO and day/month forms of that day both match.
        QCOMPARE(refs(f.dueToday), (QStringList{u"done-today"_s, u"open-today"_s}));
        // 8 March is three days away and counts as soon; 9 March, four days away, does not.
        QCOMPARE(refs(f.dueSoon), (QStringList{u"in-three-days"_s}));
        // The urgent orders come earliest day first: year 10, then 1 March, then 4 March.
        QCOMPARE(refs(f.urgent), (QStringList{u"year-ten"_s, u"blocked-past"_s, u"cancelled-yesterday"_s}));
    }

    // A day too far away counts as no date: not due, not overdue, last among the urgent orders.
    void farDatesCountAsNoDate()
    {
        // Two days too far to count beside tomorrow, 6 March, which is one day away and so due
        // soon.
        const QList<Order> orders{order(u"registered"_s, u"1/1/999999999"_s, u"beyond the clock"_s),
                                  order(u"registered"_s, u"1/1/9999999"_s, u"beyond the day count"_s),
                                  order(u"registered"_s, u"06/03/2024"_s, u"tomorrow"_s)};
        const DashboardFigures f = dashboard::compute(orders, {}, now);
        QCOMPARE(f.overdue, 0);
        QVERIFY(f.dueToday.isEmpty());
        QCOMPARE(refs(f.dueSoon), QStringList{u"tomorrow"_s});
        QCOMPARE(refs(f.urgent), (QStringList{u"tomorrow"_s, u"beyond the clock"_s, u"beyond the day count"_s}));
        // The card of each far order has no day count and is neither overdue nor due today, as for
        // an undated order.
        for (const Order &far : orders.first(2)) {
            const UrgentCardFigures card = dashboard::urgentCard(far, now.date());
            QVERIFY(!card.dayCount && !card.overdue && !card.dueToday);
        }
    }

    void urgentOrdersUndatedLastInListOrder()
    {
        const QList<Order> orders{order(u"registered"_s, std::nullopt, u"a"_s),
                                  order(u"registered"_s, u"demain"_s, u"b"_s),
                                  order(u"registered"_s, u"10/03/2024"_s, u"c"_s)};
        // The dated order comes first; the undated one and the one whose text "demain" reads as no
        // day follow in their list order.
        QCOMPARE(refs(dashboard::compute(orders, {}, now).urgent), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    }

    void money()
    {
        const QList<Transaction> transactions{
            transaction(u"income"_s, u"partially_paid"_s, u"1000"_s, u"250"_s),
            transaction(u"income"_s, u"paid"_s, u"1000"_s, u"1000"_s),
            transaction(u"income"_s, u"unpaid"_s, u"500"_s, u"800"_s), // overpaid: negative remainder
            transaction(u"expense"_s, u"paid"_s, u"300.5"_s, u"300.5"_s),
            transaction(u"expense"_s, u"pending"_s, u"null"_s, u"abc"_s),
            transaction(u"Income"_s, u"paid"_s, u"99"_s, u"99"_s),
        };
        const DashboardFigures f = dashboard::compute({}, transactions, now);
        // Only the exact type "income" counts as money in: 250 + 1000 + 800 = 2050, and the
        // "Income" row is left out. Spent is the paid 300.5 of the expense. To collect sums amount
        // minus paid of the partially paid and unpaid incomes, 750 and -300. The balance is 2050 -
        // 300.5 = 1749.5.
        QCOMPARE(f.cashedIn, 2050.0);
        QCOMPARE(f.spent, 300.5);
        QCOMPARE(f.toCollect, 750.0 - 300.0);
        QCOMPARE(f.balance, 1749.5);
    }

    // Texts repeated across records (a list read from the server shares their buffers) mixed with texts of their
    // own, more of them than the figures keep in mind at once: every figure stays the one that reading each record
    // on its own gives.
    void sharedAndOwnTextsCountExactly()
    {
        const QStringList orderCodes{u"registered"_s, u"in_progress"_s, u"completed"_s, u"delivered"_s, u"blocked"_s};
        const QStringList payments{u"paid"_s, u"partially_paid"_s, u"unpaid"_s, u"pending"_s, u"Pending"_s};
        const QString sharedDay = u"04/03/2024"_s;
        const QString sharedAmount = u"1500.50"_s;
        QList<Order> orders;
        QList<Transaction> transactions;
        DashboardFigures expected;
        // 3000 records, every third sharing the same day and amount texts. The expected figures
        // are built one record at a time with the same deliveryDay and isPending helpers, so what
        // is checked is how compute reads many records at once.
        for (int i = 0; i < 3000; ++i) {
            const QString code = orderCodes.at(i % orderCodes.size());
            const QString day = i % 3 == 0 ? sharedDay : QDate(2024, 1, 1).addDays(i % 400).toString(u"dd/MM/yyyy"_s);
            orders.append(order(code, day));
            const std::optional<QDate> read = dashboard::deliveryDay(orders.last());
            // Each comparison adds 1 when true and 0 otherwise.
            expected.registered += code == u"registered"_s;
            expected.inProgress += code == u"in_progress"_s;
            expected.completed += code == u"completed"_s;
            expected.delivered += code == u"delivered"_s;
            // Mirrors the overdue rule this test expects: a readable day before today on an order
            // neither completed nor delivered.
            expected.overdue += read && *read < now.date() && code != u"completed"_s && code != u"delivered"_s;
            if (read && code != u"delivered"_s && now.date().daysTo(*read) == 0)
                expected.dueToday.append(nullptr);
            if (read && code != u"delivered"_s && now.date().daysTo(*read) >= 1 && now.date().daysTo(*read) <= 3)
                expected.dueSoon.append(nullptr);

            // Every fourth record, from the second on, is an expense; the rest are incomes.
            const bool income = i % 4 != 1;
            const QString status = payments.at(i % payments.size());
            const QString amount = i % 3 == 0 ? sharedAmount : QString::number(1000 + i) + u".25"_s;
            const QString paid = i % 5 == 0 ? sharedAmount : QString::number(i * 7 % 1300);
            transactions.append(transaction(income ? u"income"_s : u"expense"_s, status, amount, paid));
            if (income) {
                expected.cashedIn += paid.toDouble();
                if (dashboard::isPending(transactions.last()))
                    expected.toCollect += amount.toDouble() - paid.toDouble();
            } else {
                expected.spent += paid.toDouble();
            }
        }
        const DashboardFigures f = dashboard::compute(orders, transactions, now);
        QCOMPARE(f.registered, expected.registered);
        QCOMPARE(f.inProgress, expected.inProgress);
        QCOMPARE(f.completed, expected.completed);
        QCOMPARE(f.delivered, expected.delivered);
        QCOMPARE(f.overdue, expected.overdue);
        QCOMPARE(f.dueToday.size(), expected.dueToday.size());
        QCOMPARE(f.dueSoon.size(), expected.dueSoon.size());
        // Guards that the generated data reach the overdue, due today and due soon figures, so the
        // equalities above are not all between zeroes.
        QVERIFY(f.overdue > 500 && !f.dueToday.isEmpty() && !f.dueSoon.isEmpty());
        QCOMPARE(f.cashedIn, expected.cashedIn);
        QCOMPARE(f.spent, expected.spent);
        QCOMPARE(f.toCollect, expected.toCollect);
    }

    void urgentCard()
    {
        Order o = order(u"in_progress"_s, u"03/03/2024"_s);
        o.totalCost = u"20000"_s;
        o.saleTransaction = transaction(u"income"_s, u"partially_paid"_s, u"20000"_s, u"25000"_s);
        // 3 March is two days before 5 March, so the count is -2 and the order is overdue. Paying
        // 25000 on a 20000 total gives a progress of 1.0, not more.
        const UrgentCardFigures card = dashboard::urgentCard(o, now.date());
        QVERIFY(card.overdue);
        QVERIFY(!card.dueToday);
        QCOMPARE(card.dayCount, -2);
        QCOMPARE(card.progress, 1.0);
        // Without a delivery day or a sale transaction the card has no count, is not overdue and
        // shows no progress.
        const UrgentCardFigures undated = dashboard::urgentCard(order(u"registered"_s, std::nullopt), now.date());
        QVERIFY(!undated.dayCount && !undated.overdue);
        QCOMPARE(undated.progress, 0.0);
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(DashboardFiguresTest)
#include "dashboard_figures_test.moc"
