#pragma once

#include "backend_store.h"
#include "record_views.h"

#include <QDate>

#include <string>

namespace fakebackend {

struct DemoOptions
{
    int size = 20; // customers and orders (employees, purchases grow with it; products and catalogues are fixed)
    quint32 seed = 1;
    QDate today = QDate(2026, 1, 15); // dates are spread around this day
    qint64 atelierId = 1;
};

// Fills the store with plausible data of a workshop: the same options always give the same rows and ids.
// Every order has 3 items, 2 extra costs, 3 status entries, its customer and a sale transaction with 2 instalments.
void fillDemoData(Store &store, const DemoOptions &options);

// The JSON text of a list route's answer (e.g. {"orders": [...]}) for a store filled by fillDemoData; no server needed.
std::string demoListAnswer(ListRoute route, const DemoOptions &options);

} // namespace fakebackend
