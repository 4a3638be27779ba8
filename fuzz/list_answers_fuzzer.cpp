// Arbitrary bytes read as each list answer and each single-record answer of the back-end. A wrong kind or bad JSON
// must end in json::Error and nothing else; reading a list from a parsed document and element by element from the
// bytes must agree on every input.

#include "models/catalogue.h"
#include "models/customer.h"
#include "models/employee.h"
#include "models/order.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// What a reading came to: the number of records, or nothing when it failed.
template<typename Record>
std::optional<qsizetype> fromDocument(const std::optional<json::Document> &document, std::string_view key)
{
    if (!document)
        return std::nullopt;
    try {
        return json::readRequiredList<Record>(document->object(), key).size();
    } catch (const json::Error &) {
        return std::nullopt;
    }
}

template<typename Record>
std::optional<qsizetype> fromBytes(std::string_view bytes, std::string_view key)
{
    try {
        return json::readListAnswer<Record>(bytes, key).size();
    } catch (const json::Error &) {
        return std::nullopt;
    }
}

template<typename Record>
void list(const std::optional<json::Document> &document, std::string_view bytes, std::string_view key)
{
    const auto whole = fromDocument<Record>(document, key);
    const auto streamed = fromBytes<Record>(bytes, key);
    if (whole != streamed) {
        std::fprintf(stderr, "\"%.*s\": %lld records from the document, %lld from the bytes (-1: failed)\n",
                     int(key.size()), key.data(), static_cast<long long>(whole.value_or(-1)),
                     static_cast<long long>(streamed.value_or(-1)));
        std::abort();
    }
}

template<typename Record>
void single(const std::optional<json::Document> &document, std::string_view key)
{
    if (!document)
        return;
    try {
        static_cast<void>(json::readRecord<Record>(document->object(), key));
    } catch (const json::Error &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::optional<json::Document> document;
    try {
        document.emplace(bytes);
    } catch (const json::Error &) {
    }

    list<Customer>(document, bytes, "customers");
    list<Order>(document, bytes, "orders");
    list<Transaction>(document, bytes, "transactions");
    list<Employee>(document, bytes, "employees");
    list<Product>(document, bytes, "products");
    list<ProductCategorie>(document, bytes, "categories");
    list<CatalogueModelCategory>(document, bytes, "categories");
    list<Catalogue>(document, bytes, "catalogues");
    list<CatalogueModel>(document, bytes, "models");

    single<Customer>(document, "customer");
    single<MeasurementProfile>(document, "profile");
    single<Measurement>(document, "measurement");
    single<Order>(document, "order");
    single<Transaction>(document, "transaction");
    single<PaymentInstallment>(document, "payment");
    single<Employee>(document, "employee");
    single<Product>(document, "product");
    single<ProductCategorie>(document, "category");
    single<CatalogueModelCategory>(document, "category");
    single<Catalogue>(document, "catalogue");
    single<CatalogueModel>(document, "model");
    return 0;
}
