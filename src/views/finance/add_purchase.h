#pragma once

#include "models/product.h"
#include "views/finance/purchase_lines.h"
#include "views/widgets/form_page.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <map>

class AsyncValueView;
class ProductTileModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// The entry of a purchase of supplies or services: products picked from the grid of the product list become lines
// whose quantity and unit price can be typed, and the purchase is recorded as one expense with its items. The
// screen stays open, emptied, for the next purchase.
class AddPurchaseScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit AddPurchaseScreen(QWidget *parent = nullptr);
    ~AddPurchaseScreen() override;

    const purchase_lines::Lines &lines() const { return m_lines; }
    bool isSearching() const { return m_searching; }
    bool isSaving() const { return m_saving; }

private:
    // The widgets of one line, kept while the line lives so that typing in them is never interrupted.
    struct LineRow
    {
        QWidget *row = nullptr;
        QLineEdit *quantity = nullptr;
        QLineEdit *price = nullptr;
        QLabel *total = nullptr;
    };

    QWidget *buildProductArea(const QList<Product> &products);
    QWidget *buildLineRow(const purchase_lines::Line &line, LineRow *row);
    void addProduct(const Product &product);
    void removeProduct(int id);
    void updateProductQuantity(int id, double quantity);
    void updateProductPrice(int id, double price);
    void updateTotalAmount();
    void showLine(int id);
    void startSearch();
    void stopSearch();
    QCoro::Task<void> savePurchase();
    void reset();

    purchase_lines::Lines m_lines;
    std::map<int, LineRow> m_rows;
    double m_total = 0;
    QString m_paidAmount; // what is sent as paid, as text
    bool m_searching = false;
    QString m_searchText;
    bool m_saving = false;

    ProductTileModel *m_tiles;
    AsyncValueView *m_products;
    QLabel *m_title = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchButton = nullptr;
    QVBoxLayout *m_lineColumn = nullptr;
    QLabel *m_noLine = nullptr;
    QLineEdit *m_totalEdit = nullptr;
    QLineEdit *m_toPayEdit = nullptr;
    QCheckBox *m_paid = nullptr;
    form_page::SaveButton m_save;
};
