#pragma once

#include "models/customer.h"
#include "providers/list_notifier.h"

// The workshop's customers.
class CustomerNotifier final : public ListNotifier<Customer>
{
    Q_OBJECT
public:
    explicit CustomerNotifier(QObject *parent = nullptr);

    // Loads the list again; loading until the answer, then the list or the error text.
    QCoro::Task<void> getAllCustomers() { return load(); }
};

// The customer with one id, picked from customerProvider(): the empty record while the list loads or has failed, or
// when it holds no such customer.
class SingleCustomerNotifier final : public SingleRecordNotifier<Customer>
{
    Q_OBJECT
public:
    using SingleRecordNotifier::SingleRecordNotifier;
};

// The application-wide holder, created (and loading) on first use.
CustomerNotifier &customerProvider();
// The family's member for `customerId`, created on first use and kept; it follows every change of the list.
SingleCustomerNotifier &singleCustomerProvider(int customerId);
