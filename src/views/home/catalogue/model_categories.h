#pragma once

#include "models/catalogue_model_category.h"
#include "views/widgets/bottom_sheet.h"

#include <QCheckBox>
#include <QPushButton>

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class AsyncValueView;
namespace form_page {
struct Field;
}

// The model categories of the workshop: the list, the entry of a new category, and a picker of several categories.
// Titled "Choisir les catégories", it ticks and unticks categories in the very list its caller hands it and gives
// that list back with "Valider (n)"; leaving by the back arrow hands nothing back, but the caller's list keeps the
// ticks made. Under any other title it only lists and adds.
class ModelCategoriesScreen final : public QWidget
{
    Q_OBJECT
public:
    using Selection = std::shared_ptr<QList<CatalogueModelCategory>>;

    explicit ModelCategoriesScreen(const QString &title, Selection selectedCategories = nullptr,
                                   QWidget *parent = nullptr);
    ~ModelCategoriesScreen() override;

    bool isSelectionMode() const;
    const Selection &selection() const { return m_selection; }

private:
    QWidget *buildList(const QList<CatalogueModelCategory> &categories);
    QWidget *buildError(const QString &text);
    void toggle(const CatalogueModelCategory &category);
    bool isTicked(const CatalogueModelCategory &category) const;
    void refreshSelection();
    void openBottomSheet();
    QCoro::Task<void> addCategory();
    QCoro::Task<void> reconnect();

    struct Row
    {
        QPointer<QWidget> card;
        QPointer<QCheckBox> box;
        CatalogueModelCategory category;
    };

    QString m_title;
    Selection m_selection;
    AsyncValueView *m_body;
    QWidget *m_bottomBar;
    QPushButton *m_validate;
    QList<Row> m_rows;
    QString m_name;
    QString m_description;
    QPointer<BottomSheet> m_sheet;
    std::unique_ptr<form_page::Field> m_nameField;
    QPointer<QWidget> m_descriptionField;
    QPointer<QPushButton> m_save;
    QPointer<QWidget> m_saveSpinner;
    bool m_busy = false;
    bool m_reconnecting = false;
};
