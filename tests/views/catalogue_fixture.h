#pragma once

// Catalogue rows put straight into the fake back-end's store, as its routes would have saved them.

#include "backend_store.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace catalogue_fixture {

struct ModelSpec
{
    std::optional<QString> name = QStringLiteral("Robe");
    QList<qint64> categoryIds;
    int pictures = 0; // PNG pictures stored under /storage/...
    std::optional<QString> basePrice = QStringLiteral("15000.00");
    std::optional<QString> couturePrice = QStringLiteral("5000.00");
    std::optional<QString> difficulty = QStringLiteral("medium");
    std::optional<int> isPublic = 1;
    std::optional<QString> description;
    std::optional<QString> tags;
    QList<QString> picturePaths; // pictures whose path is given as is (no file stored)
};

// A model spec with the defaults above, changed by `change`.
inline ModelSpec spec(const std::function<void(ModelSpec &)> &change)
{
    ModelSpec result;
    change(result);
    return result;
}

qint64 addCategory(fakebackend::Store &store, const QString &name, std::optional<QString> description = {});
qint64 addCatalogue(fakebackend::Store &store, std::optional<QString> name, std::optional<QString> description = {},
                    std::optional<qint64> id = {});
qint64 addModel(fakebackend::Store &store, qint64 catalogueId, const ModelSpec &spec);

} // namespace catalogue_fixture
