#pragma once

#include "models/customer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ProgressSpinner;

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
    bool isBusy() const { return m_busy; }
    // The customer the creation returned; absent until a creation succeeds.
    const std::optional<Customer> &customer() const { return m_customer; }

private:
    struct Field
    {
        QLineEdit *edit = nullptr;
        QLabel *error = nullptr;
    };

    Field makeField(const QString &hint, const QString &name, QWidget *parent);
    QWidget *buildMeasureRows(QWidget *parent);
    void measureEdited(const QString &key, const QString &text);
    // Shows the texts of the empty name and phone under their fields; true when neither is empty.
    bool validateForm();
    void setBusy(bool busy);

    QCoro::Task<void> addCustomer();
    // Sends the measures that hold a number for the new customer; nothing when none does. Needs no screen: it also
    // runs to its end when the form has been closed meanwhile, so that the measures typed are not lost.
    static QCoro::Task<void> submitMeasures(int customerId, FirstMeasures measures);

    Field m_name;
    Field m_phone;
    QLineEdit *m_email;
    QLineEdit *m_address;
    QPlainTextEdit *m_notes;
    QPushButton *m_save;
    ProgressSpinner *m_spinner;
    FirstMeasures m_firstMeasures;
    std::optional<Customer> m_customer;
    bool m_busy = false;
};
