#include "providers/transaction_provider.h"

#include "domain/transaction_figures.h"
#include "services/others/transaction_service.h"

namespace {
// The finances tab reads the transactions into its ledger once per list: on a worker thread as the list arrives,
// not in the tab's first press; the ledger goes with its list.
[[maybe_unused]] const bool ledgerPrepared = TransactionNotifier::prepareEach(&transaction_figures::Ledger::prepare);
} // namespace

TransactionNotifier::TransactionNotifier(QObject *parent) : ListNotifier(&transaction_service::getTransactions, parent)
{
}

TransactionNotifier &transactionProvider()
{
    return watchList<TransactionNotifier>();
}
