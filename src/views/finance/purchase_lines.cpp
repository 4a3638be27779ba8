/*
 * Lines holds one purchase line per product id. Taps add or remove one unit, while typed edits set
 * the quantity or unit price, and every change updates the line's totalPrice as well. total() and
 * saleDetails() work out their results from quantity and unit price. Quantity::text formats a
 * quantity according to whether it was typed.
 */
#include "views/finance/purchase_lines.h"

#include "support/decimal.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace purchase_lines {

QString Quantity::text() const
{
    // A whole quantity is rounded to the nearest integer, so 2 gives "2".
    return whole ? QString::number(qint64(std::llround(value))) : decimal::toWire(value);
}

double parseFractionOrDouble(const QString &text)
{
    if (text.contains(u'/')) {
        // "3/4" gives 0.75. Text such as "1/2/3" splits into three parts and is then read as a
        // plain number.
        const QStringList parts = text.split(u'/');
        if (parts.size() == 2) {
            const std::optional<double> numerator = decimal::read(parts.at(0));
            const std::optional<double> denominator = decimal::read(parts.at(1));
            if (numerator && denominator && *denominator != 0)
                return *numerator / *denominator;
        }
    }
    // Text that cannot be read falls back to a quantity of 1.
    return decimal::read(text).value_or(1.0);
}

const Line *Lines::find(int id) const
{
    for (const Line &line : m_lines) {
        if (line.id == id)
            return &line;
    }
    return nullptr;
}

Line *Lines::findLine(int id)
{
    // This reuses the const lookup and casts the result back, which is sound because this object
    // is not const here.
    return const_cast<Line *>(std::as_const(*this).find(id));
}

const Line &Lines::addProduct(const Product &product)
{
    // Products without an id all share the line with id 0.
    const int id = product.id.value_or(0);
    if (Line *line = findLine(id)) {
        // A tap keeps the whole flag as it is, so a typed 2.5 becomes 3.5 and still prints as a
        // real number.
        line->quantity.value += 1;
        line->totalPrice = line->quantity.value * line->unitPrice;
        return *line;
    }
    Line line;
    line.id = id;
    line.name = product.name.value_or(QString());
    line.unitPrice = product.costPrice ? decimal::readOrZero(*product.costPrice) : 0.0;
    line.totalPrice = line.unitPrice;
    m_lines.append(line);
    return m_lines.last();
}

bool Lines::removeProduct(int id)
{
    Line *line = findLine(id);
    if (!line)
        return false;
    // A quantity of 1 or less, a typed 0.5 for example, removes the whole line, and the call
    // returns false even though the line existed.
    if (line->quantity.value > 1) {
        line->quantity.value -= 1;
        line->totalPrice = line->quantity.value * line->unitPrice;
        return true;
    }
    m_lines.removeIf([id](const Line &candidate) { return candidate.id == id; });
    return false;
}

void Lines::updateQuantity(int id, double quantity)
{
    Line *line = findLine(id);
    // The negated comparison also turns away NaN.
    if (!line || !(quantity > 0))
        return;
    line->quantity = Quantity{quantity, false};
    line->totalPrice = quantity * line->unitPrice;
}

void Lines::updatePrice(int id, double price)
{
    if (Line *line = findLine(id)) {
        line->unitPrice = price;
        line->totalPrice = line->quantity.value * price;
    }
}

double Lines::total() const
{
    double sum = 0;
    // The sum is recomputed from quantity and unit price rather than taken from totalPrice.
    for (const Line &line : m_lines)
        sum += line.quantity.value * line.unitPrice;
    return sum;
}

nlohmann::ordered_json Lines::saleDetails() const
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const Line &line : m_lines) {
        nlohmann::ordered_json item;
        item["product_id"] = line.id;
        if (line.quantity.whole)
            item["quantity"] = std::llround(line.quantity.value);
        else
            item["quantity"] = line.quantity.value;
        item["unit_price"] = line.unitPrice;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace purchase_lines
