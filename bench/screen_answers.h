#pragma once

// List answers for the benchmarks that open screens, as the back-end sends them, the same bytes on every run.

#include <string>
#include <vector>

namespace benchdata {

// {"employees":[...]}: one employee for each count of `payCounts`, with that many salary payments of their own
// (ids 1, 2, ... in that order): most paid at once with a note, some paid in two or three instalments, a few
// still pending.
std::string employeesAnswer(const std::vector<int> &payCounts);

// {"customers":[...]}: most customers with a phone, one in ten with a company, one or two measured people and a
// few transactions.
std::string customersAnswer(int count);

} // namespace benchdata
