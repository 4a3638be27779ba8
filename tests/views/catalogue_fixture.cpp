/*
 * Seeds the fake back-end's store with catalogue data for the view tests: categories, catalogues
 * and catalogue models with their image rows. Each function builds a JSON row and inserts it. It
 * returns the "id" read from the row that the insert hands back. Callers chain these ids: a
 * catalogue id goes into addModel, and category ids go into ModelFields. Optional fields that are
 * absent become JSON null. addModel can also store small PNG files, so picture requests under
 * /storage find content.
 */
#include "catalogue_fixture.h"

#include "binary_assets.h"

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::Table;

namespace catalogue_fixture {

namespace {

// Turns an absent value into JSON null and a present one into a JSON string, so optional columns
// are stored the way the routes would have saved a missing field.
Json text(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json();
}

} // namespace

qint64 addCategory(fakebackend::Store &store, const QString &name, std::optional<QString> description)
{
    Json row = Json::object();
    // Every row belongs to atelier 1, the atelier whose list the tests read at /api/catalogues/1.
    row["atelier_id"] = 1;
    row["name"] = name.toStdString();
    row["description"] = text(description);
    // The new id is read from the row that insert returns, so the caller gets whatever id the
    // store gave.
    return store.insert(Table::ModelCategories, std::move(row))["id"].get<qint64>();
}

qint64 addCatalogue(fakebackend::Store &store, std::optional<QString> name, std::optional<QString> description,
                    std::optional<qint64> id)
{
    Json row = Json::object();
    // An id is written only when the caller asks for one. For example, the list test fixes ids 4,
    // 5 and 6 to check accent colours. Otherwise the store picks it.
    if (id)
        row["id"] = *id;
    row["atelier_id"] = 1;
    row["name"] = text(name);
    row["slug"] = nullptr;
    row["description"] = text(description);
    return store.insert(Table::Catalogues, std::move(row))["id"].get<qint64>();
}

qint64 addModel(fakebackend::Store &store, qint64 catalogueId, const ModelFields &fields)
{
    Json row = Json::object();
    row["catalogue_id"] = catalogueId;
    row["name"] = text(fields.name);
    // Every model gets the same slug, so the tests never rely on slugs telling models apart.
    row["slug"] = "modele";
    row["description"] = text(fields.description);
    row["base_price"] = text(fields.basePrice);
    row["couture_price"] = text(fields.couturePrice);
    row["difficulty_level"] = text(fields.difficulty);
    row["tags"] = text(fields.tags);
    // is_public stays an integer when set, matching the 1 default in ModelFields, and null when
    // cleared.
    row["is_public"] = fields.isPublic ? Json(*fields.isPublic) : Json();
    Json ids = Json::array();
    for (qint64 id : fields.categoryIds)
        ids.push_back(id);
    row["category_ids"] = std::move(ids);
    // The model's id must exist before its image rows, because each image row points back to it
    // through model_id.
    const qint64 modelId = store.insert(Table::CatalogueModels, std::move(row))["id"].get<qint64>();
    // Inserts one image row for the model. When `stored` is true, it also puts an 8×8 PNG at that
    // path, so a fetch of the picture returns a real image.
    const auto addImage = [&](const QString &path, bool stored) {
        Json image = Json::object();
        image["model_id"] = modelId;
        image["media_type"] = "image";
        image["media_url"] = path.toStdString();
        image["is_primary"] = 0;
        store.insert(Table::ModelImages, std::move(image));
        if (stored)
            store.putFile(path, {"image/png", fakebackend::pngPicture(8, 8, 0x3F51B5)});
    };
    // Numbered pictures get stored files and come first. For example, model 7 with pictures = 2
    // gets rows for /storage/catalogues/models/7/0.png and .../7/1.png, then one row per entry of
    // picturePaths, with no file behind it.
    for (int p = 0; p < fields.pictures; ++p)
        addImage(u"/storage/catalogues/models/%1/%2.png"_s.arg(modelId).arg(p), true);
    for (const QString &path : fields.picturePaths)
        addImage(path, false);
    return modelId;
}

} // namespace catalogue_fixture
