/*
 * Keeps one table of the five regular order statuses, each with a server code, a French label, an
 * icon and a colour. Each lookup scans that table and falls back to a default when nothing
 * matches. "Annulée"/"cancelled" stays outside the table, so the lookups by code treat it as
 * unknown, while the label list and the reverse lookup include it.
 */
#include "views/commande/order_status.h"

#include "views/base/icons.h"
#include "views/base/theme.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct Status
{
    QString code;
    QString label;
    char16_t icon;
    QColor colour;
};

const std::array<Status, 5> &known()
{
    // The order of the entries sets the order of statusLabels() and therefore of the status
    // sheet's combo box.
    static const std::array<Status, 5> statuses{{
        {u"registered"_s, u"Enregistrée"_s, icons::assignment, colours::blue},
        {u"in_progress"_s, u"En cours"_s, icons::construction, colours::orange},
        {u"blocked"_s, u"Bloquée"_s, icons::block, colours::red},
        {u"completed"_s, u"Terminée"_s, icons::taskAlt, colours::teal},
        {u"delivered"_s, u"Livrée"_s, icons::localShipping, colours::green},
    }};
    return statuses;
}

const Status *find(const QString &code)
{
    for (const Status &status : known()) {
        if (status.code == code)
            return &status;
    }
    return nullptr;
}

const QString cancelledLabel = u"Annulée"_s;
const QString cancelledCode = u"cancelled"_s;

} // namespace

namespace order_status {

QString mapStatusToFr(const QString &code)
{
    const Status *status = find(code);
    return status ? status->label : code;
}

QColor mapStatusColor(const QString &code)
{
    const Status *status = find(code);
    return status ? status->colour : colours::grey;
}

char16_t mapStatusIcon(const QString &code)
{
    const Status *status = find(code);
    return status ? status->icon : icons::radioButtonUnchecked;
}

QString mapStatusToBackend(const QString &label)
{
    for (const Status &status : known()) {
        if (status.label == label)
            return status.code;
    }
    // Labels are compared exactly; anything not matched gives an empty code.
    return label == cancelledLabel ? cancelledCode : QString();
}

const QStringList &statusLabels()
{
    static const QStringList labels = [] {
        QStringList all;
        for (const Status &status : known())
            all.append(status.label);
        // Cancelled is always offered last, after the five statuses from the table.
        all.append(cancelledLabel);
        return all;
    }();
    return labels;
}

} // namespace order_status
