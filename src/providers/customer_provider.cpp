/*
 * Binds the customer list holder to the customer service's fetch. The single-customer family picks
 * its members from that same application-wide list.
 */
#include "providers/customer_provider.h"

#include "services/customer/customer_service.h"

CustomerNotifier::CustomerNotifier(QObject *parent) : ListNotifier(&customer_service::getCustomers, parent) { }

CustomerNotifier &customerProvider()
{
    return watchList<CustomerNotifier>();
}

SingleCustomerNotifier &singleCustomerProvider(int customerId)
{
    return watchRecord<SingleCustomerNotifier, CustomerNotifier>(customerId);
}
