#pragma once

#include "models/transaction.h"
#include "views/widgets/bottom_sheet.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class AsyncValueView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The file of one transaction, read from the list of transactionProvider() at every change of it: its amounts and
// payment progress, its information, the order, employee or products it concerns, its instalments, and the
// recording of a further payment (while it is open) and the cancellation of the transaction.
class TransactionDetailsScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit TransactionDetailsScreen(int transactionId, QWidget *parent = nullptr);
    ~TransactionDetailsScreen() override;

    int transactionId() const { return m_transactionId; }
    // The method the payment sheet proposes: the last one chosen while the file lives, "Espèce" at first.
    QString paymentMethod() const { return m_paymentMethod; }
    static const QStringList &paymentMethods();
    // The payment sheet open now, if any.
    BottomSheet *paymentSheet() const { return m_sheet; }

    // "cash" → "Espèce", "bank_transfer" → "Virement bancaire", "mobile_money" → "Mobile Money", else as stored.
    static QString paymentMethodLabel(const QString &method);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBody(const QList<Transaction> &transactions);
    QWidget *buildFinancialSummaryCard(const Transaction &transaction);
    QWidget *buildInformationCard(const Transaction &transaction);
    QWidget *buildRelatedSection(const Transaction &transaction);
    QWidget *buildOrderSection(const Transaction &transaction);
    QWidget *buildEmployeeSection(const Transaction &transaction);
    QWidget *buildProductsSection(const Transaction &transaction);
    QWidget *buildPaymentsHistory(const Transaction &transaction);
    void openPaymentBottomSheet(const Transaction &transaction);
    void pickDate();
    QCoro::Task<void> addPaymentToTransaction(int transactionId);
    QCoro::Task<void> confirmCanceling();
    QCoro::Task<void> canceltransaction();
    void setPaying(bool paying);
    void setCancelling(bool cancelling);

    int m_transactionId;
    QString m_paymentMethod;
    AsyncValueView *m_body;
    QPointer<BottomSheet> m_sheet;
    QPointer<QLineEdit> m_amountEdit;
    QPointer<QLineEdit> m_dateEdit;
    QPointer<QLabel> m_amountError;
    QPointer<QLabel> m_dateError;
    QPointer<QComboBox> m_methodCombo;
    QPointer<QPushButton> m_saveButton;
    QPushButton *m_cancelButton = nullptr;
    // The payment and the cancellation each wait for their own answer.
    bool m_paying = false;
    bool m_cancelling = false;
};
