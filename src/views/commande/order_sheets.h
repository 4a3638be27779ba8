#pragma once

#include "models/order.h"
#include "views/widgets/outcome.h"

#include <QColor>
#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BottomSheet;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the order file's three sheets share for as long as the file is shown: the chosen status and comment of the
// status sheet, and the amount, date and payment method of the two money sheets (one sheet is open at a time).
struct OrderActionState
{
    QString selectedStatut = QStringLiteral("Enregistrée");
    QString comment;
    QString amount;
    QString date;
    QString paymentMethod = QStringLiteral("Espèce");
};

// The three actions of the order file's bottom bar, each a bottom sheet over the file's window: the status
// change, the first collection (which creates the order's sale transaction) and a further payment on the sale
// transaction. After a success each reloads the order list (and the transaction list after a payment) and says so
// in the window's message area; after a failure the sheet stays open with what was typed.
class OrderActions final : public QObject
{
    Q_OBJECT
public:
    // `screen` is the order file: the sheets open over its window and close with it.
    explicit OrderActions(QWidget *screen);

    // "Espèce", "Mixx By Yas", "Flooz", "Virement bancaire".
    static const QStringList &paymentMethods();

    // Empties the comment, then shows the status sheet starting on the last status chosen.
    void openStatusBottomSheet(const Order &order);
    // Presets the amount with the order's total and the date with today, then shows the first-collection sheet.
    void openCreateTransactionSheet(const Order &order);
    // Only for an order with a sale transaction: presets the amount with what remains and the date with today,
    // then shows the payment sheet.
    void openPaymentBottomSheet(const Order &order);

    const OrderActionState &state() const { return m_state; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct StatusSheet
    {
        QPointer<BottomSheet> sheet;
        QComboBox *status = nullptr;
        QLabel *statusError = nullptr;
        QPushButton *save = nullptr;
    };
    struct MoneySheet
    {
        QPointer<BottomSheet> sheet;
        QLineEdit *amount = nullptr;
        QLabel *amountError = nullptr;
        QLineEdit *date = nullptr;
        QLabel *dateError = nullptr;
        QPushButton *save = nullptr;
    };

    void saveStatus(const Order &order);
    QCoro::Task<void> changeStatut(Order order, QString code);
    bool checkMoneyForm(const QString &amountMissing, const QString &dateMissing);
    // Adds the save button to the money sheet in m_money (checks, then `send`), and opens the sheet.
    void openMoneySheet(const QString &saveText, const QString &saveName, const QString &amountMissing,
                        const QString &dateMissing, std::function<void()> send);
    // After a money request: on failure the error in red and the sheet stays; on success the sheet closes.
    // Also when the file was closed meanwhile (`self` null): the message is the application's.
    Outcome::Landing moneyLanding(std::optional<QString> told);
    // Shows again the money sheet named `name` that was closed while its request runs; true when it is open now.
    bool openMoneyAgain(const QString &name);
    QCoro::Task<void> createTransaction(Order order);
    QCoro::Task<void> addPayment(int transactionId);
    void pickPaymentDate();
    QLineEdit *moneyField(QWidget *parent, const QString &name, char16_t icon);
    QComboBox *methodChoice(QWidget *parent, QLayout *into, char16_t icon);
    QLineEdit *dateField(QWidget *parent, const QString &label, char16_t icon, QLayout *into, QLabel **error);

    QPointer<QWidget> m_screen;
    OrderActionState m_state;
    StatusSheet m_status;
    MoneySheet m_money;
    const QObject *m_dateField = nullptr; // the date field of the open money sheet, for the event filter
    // A money request is on its way, or its lists reload: no other is sent meanwhile (the order's money would be
    // taken twice); a status change goes its own way.
    bool m_moneySending = false;
};

namespace order_sheets {
// A caption in small grey over an amount in bold, in `colour`: one column of a payment sheet's summary box.
QWidget *buildSheetAmount(const QString &caption, const QString &amount, const QColor &colour,
                          const QString &objectName = QString(), QWidget *parent = nullptr);
} // namespace order_sheets
