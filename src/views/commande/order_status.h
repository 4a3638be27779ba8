#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The words, colours and icons of an order's status, shared by the screens that show one.
namespace order_status {

// "registered" → "Enregistrée", "in_progress" → "En cours", "blocked" → "Bloquée", "completed" → "Terminée",
// "delivered" → "Livrée"; any other code (e.g. "cancelled") unchanged. Codes are compared exactly.
QString mapStatusToFr(const QString &code);
// Blue, orange, red, teal, green for the five codes above; grey for any other.
QColor mapStatusColor(const QString &code);
// Clipboard, builder's tools, no-entry sign, task done, delivery lorry; an empty circle for any other code.
char16_t mapStatusIcon(const QString &code);
// A label of statusLabels() back to its code ("Annulée" → "cancelled"); the empty text for any other text.
QString mapStatusToBackend(const QString &label);
// The labels an order can be moved to, in the order they are offered.
const QStringList &statusLabels();

} // namespace order_status
