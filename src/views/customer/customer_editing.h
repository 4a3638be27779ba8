#pragma once

#include "models/customer.h"
#include "views/widgets/outcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BottomSheet;
class QComboBox;
class QPlainTextEdit;
class QVBoxLayout;

namespace form_page {
struct Field;
class SaveButton;
} // namespace form_page

// The changes the customer file makes, each from a bottom sheet or a dialog over the file: the customer's identity,
// adding or editing a measurement profile, and deleting one. The typed values live here for as long as the file is
// shown, between openings of the sheets. After a success each change reloads the customer list (not awaited), so
// that the file redraws with the server's data, and says so in the window's message area; after a failure the sheet
// stays open with what was typed. One change runs at a time.
class CustomerEditing final : public QObject
{
    Q_OBJECT
public:
    // The relation choices in the order the sheet offers them, and their codes.
    static const QStringList &relationChoices(); // "Client(e)", "Enfant", "Conjoint(e)", "Autre"
    static QString relationCode(const QString &choice); // "self", "child", "spouse", else "other"
    static std::optional<QString> relationChoiceOf(const QString &code);
    static const QStringList &genderChoices(); // "Homme", "Femme"

    // `file` is the customer file: the sheets lie over it and close with it.
    explicit CustomerEditing(QWidget *file);
    ~CustomerEditing() override;

    // Fills the customer fields from `customer` and opens "Modifier le client".
    void openEditBottomSheet(const Customer &customer);
    // Opens the profile sheet: editing `profile` when given, else adding a profile to `customer`.
    void openAddEditProfileBottomSheet(const Customer &customer, const std::optional<MeasurementProfile> &profile);
    // Asks "Suppression"; on "oui" deletes the profile, and on success emits profileDeleted().
    QCoro::Task<void> confirmDeleting(MeasurementProfile profile);

    bool isBusy() const { return m_busy; }
    QString relationChoice() const { return m_relation; }
    QString genderChoice() const { return m_gender; }

Q_SIGNALS:
    // A profile was deleted: the file has nothing more to show of it and closes.
    void profileDeleted();

private:
    struct Sheet;

    void setBusy(bool busy);
    // A sheet over the file titled `title`, its form in a scrolling column, its controls kept in `controls`; `name`
    // names the sheet.
    BottomSheet *newSheet(const QString &title, const QString &name, QVBoxLayout **column, Sheet &controls);
    form_page::Field textField(QWidget *parent, const QString &hint, const QString &name, QString *value);
    QPlainTextEdit *notesField(QWidget *parent, const QString &hint, QString *value);
    QComboBox *choiceField(QWidget *parent, QVBoxLayout *column, const QString &caption, const QString &name,
                           const QStringList &choices, QString *value);
    void pickRelation(const QString &choice);
    void saveCustomer(const Customer &customer);
    QCoro::Task<void> updateCustomer(Customer customer);
    void saveProfile(int customerId, std::optional<int> profileId);
    QCoro::Task<void> sendProfile(int customerId, std::optional<int> profileId);
    QCoro::Task<void> deleteCustomerProfileMeasurement(MeasurementProfile profile);
    // After a change: the message, and on success the list reloaded and the sheet closed. True on success.
    Outcome::Landing landing(Outcome::Step done);

    QPointer<QWidget> m_file;
    bool m_busy = false;
    // The customer fields.
    QString m_name, m_phone, m_email, m_address, m_notes;
    // The profile fields.
    QString m_profileName, m_age, m_profileNotes;
    QString m_relation;
    QString m_gender;
    // The controls of each sheet, while it is open or, closed while its change runs, set aside.
    std::unique_ptr<Sheet> m_customerSheet;
    std::unique_ptr<Sheet> m_profileSheet;
};
