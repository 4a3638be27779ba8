#pragma once

#include "models/catalogue_model.h"
#include "views/home/catalogue/catalogue_kit.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/page_carousel.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

// The file of one garment model: its pictures, name, categories, difficulty, visibility, tags, prices and
// description. From here its categories are changed, a picture or the model is deleted, the model is edited and
// pictures are added. The file shows the model it was opened with; the catalogue list behind it is reloaded after
// each change.
class CatalogueModelDetailsScreen final : public QWidget
{
    Q_OBJECT
public:
    CatalogueModelDetailsScreen(const CatalogueModel &model, int modelId, QWidget *parent = nullptr);
    ~CatalogueModelDetailsScreen() override;

    PageCarousel *carousel() const { return m_carousel; }

private:
    QWidget *buildImageCarousel(QWidget *parent);
    QWidget *buildHeaderCard(QWidget *parent);
    QWidget *buildPricingCard(QWidget *parent);
    QWidget *buildDescriptionCard(QWidget *parent);
    void openAddImages();
    void openEdit();

    void openBottomSheet();
    QCoro::Task<void> updateModelCategoriesInDataBase();
    QCoro::Task<void> confirmDeleteModel(int modelId);
    QCoro::Task<void> confirmDeleteImage(int imageId);
    QCoro::Task<bool> showConfirmDialog(QString message, QString title);

    CatalogueModel m_model;
    int m_modelId;
    QPointer<PageCarousel> m_carousel;
    QPointer<BottomSheet> m_sheet;
    catalogue_kit::CategoryChoice m_categories;
    bool m_busy = false;
};
