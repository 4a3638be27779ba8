/*
 * Reads orders from answer objects at two depths through one field sequence. fromJson keeps
 * everything, while relatedFromJson drops the status history, extra costs and sale transaction.
 * Both check the same keys, so a malformed nested value throws json::Error either way.
 */
#include "models/order.h"

namespace {

// Reads the fields of an order; without `whole`, the status history, the extra costs and the sale transaction are
// checked and thrown away.
Order readOrder(json::Object object, bool whole)
{
    const json::Fields fields(object);
    Order order;
    order.id = json::readInteger(fields, "id");
    order.ref = json::readText(fields, "order_number");
    order.status = json::readText(fields, "status");
    order.priorityLevel = json::readText(fields, "priority_level");
    order.deliveryDate = json::readText(fields, "delivery_date");
    order.actualDeliveryDate = json::readText(fields, "actual_delivery_date");
    order.estimatedDuration = json::readInteger(fields, "estimated_duration");
    // Estimation notes are checked as text or null and not kept, so a number here still fails the
    // read.
    json::discardText(fields, "estimation_notes");
    // The two extra costs fall back to "0.00" when absent or null, while total_cost below falls
    // back to "null".
    order.embroideryCost = json::readTextFormOrZero(fields, "embroidery_cost");
    order.otherCost = json::readTextFormOrZero(fields, "other_cost");
    order.totalCost = json::readTextForm(fields, "total_cost");
    order.customerNotes = json::readText(fields, "customer_notes");
    order.internalNotes = json::readText(fields, "internal_notes");
    order.customer = json::readRecord<Customer>(fields, "customer");
    order.orderItems = json::readRecordList<OrderItem>(fields, "order_items");
    if (whole) {
        order.orderCosts = json::readRecordList<OrderCost>(fields, "order_costs");
        order.orderStatuts = json::readRecordList<OrderStatut>(fields, "order_statuts");
        order.saleTransaction = json::readRecord<Transaction>(fields, "sale_transaction");
    } else {
        // Discarding still runs each nested factory, so the related form rejects exactly what the
        // whole form rejects; only the results are dropped.
        json::discardRecordList<OrderCost>(fields, "order_costs");
        json::discardRecordList<OrderStatut>(fields, "order_statuts");
        json::discardRecord<Transaction>(fields, "sale_transaction");
    }
    order.createdAt = json::readText(fields, "created_at");
    return order;
}

} // namespace

Order Order::fromJson(json::Object object)
{
    return readOrder(object, true);
}

Order Order::relatedFromJson(json::Object object)
{
    return readOrder(object, false);
}
