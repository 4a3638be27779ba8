#pragma once

#include "models/product_categorie.h"
#include "views/widgets/bottom_sheet.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class AsyncValueView;
class ProductCategoryListModel;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
namespace form_page {
class SaveButton;
}

// The product categories of the workshop, with the sheet that adds one. Pushed with the title "Quelle Catégorie?"
// it is the category picker, awaited by its caller: a tapped category closes it and is handed back (nothing when it
// is left by its back arrow):
//     std::optional<ProductCategorie> chosen
//         = co_await navigator->push<ProductCategorie>(new CategoryProductScreen(u"Quelle Catégorie?"_s));
// With any other title ("Catégories de produits") a tap on a category does nothing.
class CategoryProductScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit CategoryProductScreen(const QString &title, QWidget *parent = nullptr);
    ~CategoryProductScreen() override;

    QString title() const { return m_title; }
    // The title "Quelle Catégorie?" exactly makes the picker.
    bool isPicker() const;
    bool isBusy() const { return m_busy; }
    // The entry sheet while it is open.
    BottomSheet *sheet() const { return m_sheet; }

    // The picker's title.
    static const QString pickerTitle;

private:
    void render();
    QWidget *buildList(const QList<ProductCategorie> &categories);
    QWidget *buildAuthorisationError(const QString &text);
    void pick(int row);
    QCoro::Task<void> reconnect();

    void openBottomSheet();
    bool validateSheet();
    void setBusy(bool busy);
    QCoro::Task<void> addCategory();

    QString m_title;
    AsyncValueView *m_body;
    ProductCategoryListModel *m_model;
    bool m_handedBack = false;

    // What the sheet's fields hold: kept by the screen, so that a sheet closed and opened again shows them.
    QString m_name;
    QString m_description;
    bool m_busy = false;
    QPointer<BottomSheet> m_sheet;
    QPointer<QLineEdit> m_nameEdit;
    QPointer<QLabel> m_nameError;
    QPointer<QPlainTextEdit> m_descriptionEdit;
    std::unique_ptr<form_page::SaveButton> m_save; // the open sheet's button, or nothing
};
