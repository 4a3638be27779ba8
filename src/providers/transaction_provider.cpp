#include "providers/transaction_provider.h"

#include "services/others/transaction_service.h"

TransactionNotifier::TransactionNotifier(QObject *parent) : ListNotifier(&transaction_service::getTransactions, parent)
{
}

TransactionNotifier &transactionProvider()
{
    return watchList<TransactionNotifier>();
}
