#pragma once

#include "models/catalogue.h"
#include "providers/list_notifier.h"

// The catalogues, with their models.
class CatalogueNotifier final : public ListNotifier<Catalogue>
{
    Q_OBJECT
public:
    explicit CatalogueNotifier(QObject *parent = nullptr);

    // Loads the list again; loading until the answer, then the list or the error text.
    QCoro::Task<void> getAllCatalogues() { return load(); }
};

// The application-wide holder, created (and loading) on first use.
CatalogueNotifier &catalogueProvider();
