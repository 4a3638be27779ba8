/*
 * Binds the catalogue holder to the catalogue service's fetch and gives access to its
 * application-wide instance.
 */
#include "providers/catalogue_provider.h"

#include "services/catalogue/catalogue_service.h"

CatalogueNotifier::CatalogueNotifier(QObject *parent) : ListNotifier(&catalogue_service::getCatalogues, parent) { }

CatalogueNotifier &catalogueProvider()
{
    return watchList<CatalogueNotifier>();
}
