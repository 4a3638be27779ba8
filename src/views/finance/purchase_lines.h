#pragma once

#include "models/product.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The lines of a purchase being entered: one per product, in the order the products were first added.
namespace purchase_lines {

// A quantity stays a whole number while it is only counted by taps, and becomes a real number once typed.
struct Quantity
{
    double value = 1;
    bool whole = true;

    // "2" while whole; "2.5" or "2.0" once typed.
    QString text() const;
};

struct Line
{
    int id = 0;
    QString name;
    Quantity quantity;
    double unitPrice = 0;
    double totalPrice = 0;
};

// A typed quantity: "a/b" with two readable numbers and b not 0 gives a ÷ b, else the text read as a number,
// else 1.
double parseFractionOrDouble(const QString &text);

class Lines
{
public:
    const QList<Line> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const Line *find(int id) const;

    // A new line of 1 at the product's cost price (0 when unreadable), or one more on the product's line.
    const Line &addProduct(const Product &product);
    // One less on the line, or the line gone when it held 1 or less; false when it is gone (or was never there).
    bool removeProduct(int id);
    // The quantity typed for the line; a quantity of 0 or less leaves it unchanged.
    void updateQuantity(int id, double quantity);
    // The unit price typed for the line, whatever its value.
    void updatePrice(int id, double price);
    void clear() { m_lines.clear(); }

    // The sum of quantity × unit price over the lines.
    double total() const;
    // The items sent: "product_id", "quantity" (a whole number while untyped) and "unit_price", in line order.
    nlohmann::ordered_json saleDetails() const;

private:
    Line *findLine(int id);
    QList<Line> m_lines;
};

} // namespace purchase_lines
