#pragma once

#include "views/widgets/form_page.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Records one money movement by hand. The title is the mode: "Payer un salaire" (an expense to a picked employee),
// "Encaisser une commande" (an income for a picked order) or "Remboursement client" (an expense concerning nothing).
// A save sends one transaction, reloads the transaction list and empties the form for the next entry; the screen
// stays open until the user goes back.
class AddTransactionScreen final : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Salary, Order, Refund };

    explicit AddTransactionScreen(const QString &title, QWidget *parent = nullptr);
    ~AddTransactionScreen() override;

    QString title() const { return m_title; }
    Mode mode() const { return m_mode; }
    // What will be sent besides the fields.
    QString category() const { return m_category; }
    int relatedId() const { return m_relatedId; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Pushes `picker` and awaits what it hands back; nothing while another picker is open.
    template<typename Record>
    QCoro::Task<std::optional<Record>> pick(QWidget *picker);
    QCoro::Task<void> selectEmployee();
    QCoro::Task<void> selectOrder();
    void pickDate();
    void save();
    QCoro::Task<void> addTransaction();
    // The amount fields' checks: empty, or not a number. True when every shown one passes.
    bool validate();
    void resetForm();

    QString m_title;
    Mode m_mode;
    QString m_type;
    QString m_relatedType; // empty: none
    int m_relatedId = 0;
    QString m_category;
    bool m_picking = false;

    QLineEdit *m_pick = nullptr; // "Employé" or "Commande"; none for a refund
    QComboBox *m_salaryType = nullptr;
    form_page::Field m_date;
    form_page::Field m_amount;
    form_page::Field m_discount; // the order mode only
    form_page::Field m_paid;
    QComboBox *m_method = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    form_page::SaveButton m_save;
};
