#pragma once

#include "views/widgets/form_page.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;

// The entry form of one product or service, pushed from the product list and from the purchase entry. A creation
// that the server accepts reloads the product list and empties the form, which stays open for the next entry.
class AddProduitServiceScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit AddProduitServiceScreen(QWidget *parent = nullptr);

    // The kind shown ("Produit" or "Service") and the type code sent with it ("product" or "service").
    QString kindLabel() const { return m_kindLabel; }
    QString typeCode() const { return m_typeCode; }
    // The id of the category picked, 0 while none is.
    int categoryId() const { return m_categoryId; }
    bool isBusy() const { return m_save.isBusy(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setKind(int index);
    // Shows the text of every empty required field under it; true when none is.
    bool validateForm();
    QCoro::Task<void> selectCategory();
    QCoro::Task<void> addProductInDataBase();
    void resetForm();

    QString m_kindLabel;
    QString m_typeCode;
    int m_categoryId = 0;
    bool m_picking = false;

    QComboBox *m_kind;
    form_page::Field m_name;
    QPlainTextEdit *m_description;
    form_page::Field m_price;
    form_page::Field m_stock;
    form_page::Field m_category;
    form_page::SaveButton m_save;
};
