#pragma once

#include "models/transaction.h"
#include "providers/list_notifier.h"

// The workshop's money movements.
class TransactionNotifier final : public ListNotifier<Transaction>
{
    Q_OBJECT
public:
    explicit TransactionNotifier(QObject *parent = nullptr);

    // Loads the list again; loading until the answer, then the list or the error text.
    QCoro::Task<void> getAllTransactions() { return load(); }
};

// The application-wide holder, created (and loading) on first use.
TransactionNotifier &transactionProvider();
