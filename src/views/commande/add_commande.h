#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "views/widgets/form_page.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

// The "Cmde" tab: a new order. The user picks the customer, a complexity and a planned delivery date, adds the
// items and any extra costs, enters the advance paid now and an optional description, and saves: the order is
// created, the order list reloaded, the advance (when it is not 0) recorded as the order's sale transaction, and the
// form emptied for the next order. The screen stays shown.
class AddCommandeScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit AddCommandeScreen(QWidget *parent = nullptr);

    struct Item
    {
        QString name;
        int quantity = 1;
        double unitPrice = 0;
    };
    struct Cost
    {
        QString type;
        double amount = 0;
        QString description; // not sent when empty
    };

    const QList<Item> &items() const { return m_items; }
    const QList<Cost> &costs() const { return m_costs; }
    // The sum over the items of quantity × unit price; the extra costs stay out.
    double total() const { return m_total; }
    int customerId() const { return m_customerId; }
    bool isSaving() const { return m_save.isBusy(); }

    // "Bas" → "low", "Moyen" → "medium", "Élevé" → "high", "Très Élevé" → "very_high".
    static QString complexityCode(const QString &label);
    // A quantity as typed: a whole number, else 1 ("1.5" and letters included).
    static int readQuantity(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> selectCustomer();
    void pickDate();
    void openBottomSheetOrderItem();
    void openBottomSheet();
    void calculateTotal();
    void renderItems();
    void renderCosts();
    void save();
    bool validateForm();
    QCoro::Task<void> saveCommande();
    void resetForm();

    int m_customerId = 0;
    QLineEdit *m_client;
    QComboBox *m_complexity;
    form_page::Field m_deliveryDate;
    QVBoxLayout *m_itemRows;
    QVBoxLayout *m_costRows;
    QLabel *m_totalLabel;
    form_page::Field m_advance;
    QPlainTextEdit *m_description;
    form_page::SaveButton m_save;
    QList<Item> m_items;
    QList<Cost> m_costs;
    double m_total = 0;
    bool m_picking = false;
};
