#pragma once

#include "models/customer.h"
#include "views/widgets/form_page.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QLineEdit;
class QPlainTextEdit;

// The new-customer form, pushed from the customer list: the customer's identity and, in the same step, its first
// body measures. A save that the server accepts reloads the customer list and closes the form.
class AddCustomerScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit AddCustomerScreen(QWidget *parent = nullptr);

    // The measures edited so far, in the order their fields were first edited, each with its number or nothing.
    using FirstMeasures = QList<std::pair<QString, std::optional<double>>>;
    const FirstMeasures &firstMeasures() const { return m_firstMeasures; }
    bool isBusy() const { return m_save.isBusy(); }
    // The customer the creation returned; absent until a creation succeeds.
    const std::optional<Customer> &customer() const { return m_customer; }

private:
    QWidget *buildMeasureRows(QWidget *parent);
    void measureEdited(const QString &key, const QString &text);
    // Shows the texts of the empty name and phone under their fields; true when neither is empty.
    bool validateForm();

    QCoro::Task<void> addCustomer();
    // Sends the measures that hold a number for the new customer; nothing when none does. Needs no screen: it also
    // runs to its end when the form has been closed meanwhile, so that the measures typed are not lost.
    static QCoro::Task<void> submitMeasures(std::optional<int> customerId, FirstMeasures measures);

    form_page::Field m_name;
    form_page::Field m_phone;
    QLineEdit *m_email;
    QLineEdit *m_address;
    QPlainTextEdit *m_notes;
    form_page::SaveButton m_save;
    FirstMeasures m_firstMeasures;
    std::optional<Customer> m_customer;
};
