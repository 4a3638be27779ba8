/*
 * Builds one OrderStatut entry from a JSON object; only the new status is kept, and from_status is
 * passed to discardText and dropped.
 */
#include "models/order_statut.h"

OrderStatut OrderStatut::fromJson(json::Object object)
{
    const json::Fields fields(object);
    OrderStatut statut;
    statut.id = json::readInteger(fields, "id");
    json::discardText(fields, "from_status");
    statut.toStatus = json::readText(fields, "to_status");
    statut.comment = json::readText(fields, "comment");
    statut.createdAt = json::readText(fields, "created_at");
    return statut;
}
