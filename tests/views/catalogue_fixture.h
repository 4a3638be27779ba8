#pragma once

// Catalogue rows put straight into the fake back-end's store, as its routes would have saved them.

#include "backend_store.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace catalogue_fixture {

struct ModelFields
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

// The fields of a model, with the defaults above, changed by `change`.
inline ModelFields modelFields(const std::function<void(ModelFields &)> &change)
{
    ModelFields result;
    change(result);
    return result;
}

qint64 addCategory(fakebackend::Store &store, const QString &name, std::optional<QString> description = {});
qint64 addCatalogue(fakebackend::Store &store, std::optional<QString> name, std::optional<QString> description = {},
                    std::optional<qint64> id = {});
qint64 addModel(fakebackend::Store &store, qint64 catalogueId, const ModelFields &fields);

} // namespace catalogue_fixture
