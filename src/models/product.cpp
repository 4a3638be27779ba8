/*
 * Builds a Product from a JSON object. Stock_quantity and cost_price go through readTextForm, and
 * slug, description and selling_price are dropped through the discard readers. Category becomes a
 * nested ProductCategorie through readRecord.
 */
#include "models/product.h"

Product Product::fromJson(json::Object object)
{
    const json::Fields fields(object);
    Product product;
    product.id = json::readInteger(fields, "id");
    product.name = json::readText(fields, "name");
    json::discardText(fields, "slug");
    json::discardText(fields, "description");
    product.type = json::readText(fields, "type");
    product.unit = json::readText(fields, "unit");
    product.stockQuantity = json::readTextForm(fields, "stock_quantity");
    product.costPrice = json::readTextForm(fields, "cost_price");
    json::discardTextForm(fields, "selling_price");
    product.category = json::readRecord<ProductCategorie>(fields, "category");
    return product;
}
