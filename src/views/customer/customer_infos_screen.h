#pragma once

#include "models/customer.h"

#include <QColor>
#include <QString>
#include <QWidget>

class AsyncValueView;
class CustomerEditing;
class QHBoxLayout;
class QVBoxLayout;
class SingleCustomerNotifier;

// The customer file: the identity card, the financial history over the customer's transactions and the measurement
// profiles with the latest measures of the selected one. It shows the customer that singleCustomerProvider() picks
// for its id from the customer list, and redraws at every change of that list. Its sheets edit the customer and
// its profiles (CustomerEditing); a deleted profile closes the file.
class CustomerInfosScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerInfosScreen(int customerId, QWidget *parent = nullptr);

    int customerId() const { return m_customerId; }
    // The position of the selected profile: 0 at first, changed by a tap on a profile chip, and back to 0 when the
    // customer has no profile at that position any more.
    int selectedProfile() const { return m_selectedProfile; }

    // What the financial history shows, over every transaction of the customer (unreadable amounts count 0).
    struct Figures
    {
        double paid = 0;
        double due = 0;
        double remaining = 0; // due less paid, never below 0
        double ratio = 0; // paid over due, 0 to 1; 0 when nothing is due
        int pending = 0; // transactions "pending", "unpaid" or "partially_paid"
    };
    static Figures figuresOf(const QList<Transaction> &transactions);

private:
    void render();
    QWidget *buildFile(const Customer &customer);
    QWidget *buildProfileCard(const Customer &customer);
    QWidget *buildFinancialSummary(const QList<Transaction> &transactions);
    QWidget *financialTile(char16_t icon, const QString &amount, const QString &caption, const QColor &colour,
                           const QString &name, QWidget *parent);
    QWidget *buildTransactionRow(const Transaction &transaction, QWidget *parent);
    QWidget *buildMeasurementSection(const Customer &customer);
    QWidget *buildProfileDetail(const Customer &customer, const MeasurementProfile &profile, QWidget *parent);
    QWidget *buildMeasurementTiles(const Measurement &measurement, QWidget *parent);
    QWidget *measurementTile(const QString &label, const QString &value, QWidget *parent);
    QWidget *profileTag(const QString &text, const QColor &colour, const QString &name, QWidget *parent);

    void selectProfile(int position);
    void openMeasurementEntry(const Customer &customer, const MeasurementProfile &profile);

    int m_customerId;
    SingleCustomerNotifier *m_holder;
    AsyncValueView *m_body;
    CustomerEditing *m_editing;
    int m_selectedProfile = 0;
};
