// Peak resident memory of a process that receives and decodes a 10,000-order answer and a 50,000-transaction
// answer, one after the other, and then holds both lists of records. Exits with 1 above the limit.
// Usage: records_memory_check [--document]

#include "answer_generator.h"
#include "models/employee.h"
#include "models/order.h"
#include "process_memory.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr double limitMiB = 150;

void show(const char *step)
{
    std::printf("%-34s RSS %6.1f MiB, peak %6.1f MiB\n", step, statusMiB("VmRSS:"), statusMiB("VmHWM:"));
}

bool wholeDocuments = false;

// As a service does: read the list from the reply's bytes, then drop them. With --document, the answer is parsed
// whole first (json::Document and readRequiredList), for comparison.
template<typename Record>
QList<Record> decode(std::string answer, const char *key)
{
    std::printf("%s: %.1f MB of JSON\n", key, double(answer.size()) / 1e6);
    show("  answer received");
    QList<Record> records;
    if (wholeDocuments) {
        const json::Document document(answer);
        show("  parsed whole");
        records = json::readRequiredList<Record>(document.object(), key);
    } else {
        records = json::readListAnswer<Record>(answer, key);
    }
    show("  records read");
    return records;
}

} // namespace

int main(int argc, char **argv)
{
    wholeDocuments = argc > 1 && std::strcmp(argv[1], "--document") == 0;
    show("start");
    const QList<Order> orders = decode<Order>(benchdata::ordersAnswer(10000), "orders");
    show("holding the orders");
    const QList<Transaction> transactions = decode<Transaction>(benchdata::transactionsAnswer(50000), "transactions");
    show("holding orders and transactions");

    const double peak = statusMiB("VmHWM:");
    std::printf("%lld orders, %lld transactions: peak RSS %.1f MiB (limit %.0f MiB)\n",
                static_cast<long long>(orders.size()), static_cast<long long>(transactions.size()), peak, limitMiB);
    return peak <= limitMiB ? 0 : 1;
}
