#pragma once

// Deterministic list answers of a busy workshop, as the back-end sends them, for the decoding benchmark and the
// benchmarks of screens: the same count gives the same bytes on every run.

#include <string>

namespace benchdata {

// {"orders":[...]}: each order with its customer, 3 items, 2 extra costs, 3 status changes and a sale transaction
// with 2 instalments (about 2 KB an order). Amounts are sometimes texts ("2500.00"), sometimes numbers; extra
// cost amounts are always texts.
std::string ordersAnswer(int count);

// {"transactions":[...]}: 40% sales with their related order, 10% salaries with their related employee, 15% other
// movements with nothing related, 35% purchases with 1 to 3 lines and their products; each with its payment
// instalments (about 800 bytes a transaction).
std::string transactionsAnswer(int count);

} // namespace benchdata
