/*
 * Builds and drives the two bottom sheets of the customer file: one for the customer's own fields,
 * and one for adding or editing a measurement profile. It also runs the confirmed deletion of a
 * profile. Each sheet's fields write through to QString members as the user types, so the values
 * outlive the sheet and refill it on the next opening. A save first checks the required fields;
 * then a coroutine sets the busy flag, awaits the service call and hands the response to an
 * Outcome built from landing(), whose settle step clears the busy flag. Relation choices and their
 * server codes are matched by position in two parallel lists.
 */
#include "views/customer/customer_editing.h"

#include "providers/reloads.h"
#include "services/customer/customer_service.h"
#include "services/customer/measurement_profile_service.h"
#include "views/base/constants.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/form_page.h"
#include "views/widgets/labels.h"
#include "views/widgets/outcome.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The sheets' height: at most 9/16 of the height covered, of which the form takes 85 % at first and can be dragged
// between 40 % and 95 %.
constexpr double sheetCap = 9.0 / 16.0;
// 9/16 is 0.5625, so the form starts at about 0.478 of the covered height, can shrink to 0.225 and
// can grow to about 0.534.
const BottomSheet::Sizing sheetSizing{sheetCap * 0.85, sheetCap * 0.40, sheetCap * 0.95};

// The name a profile takes when its relation is the first choice, the customer themself.
const QString self = u"Soi-même"_s;

// A profile's text as its field shows it: an absent value, or the text "null", gives an empty field.
QString profileFieldText(const OptionalText &value)
{
    // For example, an absent value or "null" gives "", while "170" stays "170".
    return value && *value != u"null"_s ? *value : QString();
}

// The age field read as a whole number; 0 when it is empty or does not read as one.
int ageOf(const QString &text)
{
    // For example, " 42 " gives 42, "-3" gives -3, and "", "4a" or "4.5" give 0.
    bool ok = false;
    const int age = text.trimmed().toInt(&ok);
    return ok ? age : 0;
}

// The codes of the relation choices, in the same order.
const QStringList &relationCodes()
{
    // Position i here matches position i of relationChoices(); relationCode and relationChoiceOf
    // rely on that, so both lists must change together.
    static const QStringList codes{u"self"_s, u"child"_s, u"spouse"_s, u"other"_s};
    return codes;
}

} // namespace

// The controls of one sheet.
struct CustomerEditing::Sheet
{
    QPointer<BottomSheet> sheet;
    form_page::Field name; // the customer's or the profile's name
    form_page::Field phone; // the customer sheet only
    QComboBox *relation = nullptr; // the profile sheet only
    form_page::SaveButton save;
};

const QStringList &CustomerEditing::relationChoices()
{
    // A function-local static: built once on first use and then shared by every caller.
    static const QStringList choices{u"Client(e)"_s, u"Enfant"_s, u"Conjoint(e)"_s, u"Autre"_s};
    return choices;
}

QString CustomerEditing::relationCode(const QString &choice)
{
    // For example, "Enfant" sits at 1 and gives "child"; a text not in the list gives "other", the
    // same code as the last choice.
    const qsizetype position = relationChoices().indexOf(choice);
    return position >= 0 ? relationCodes().at(position) : u"other"_s;
}

std::optional<QString> CustomerEditing::relationChoiceOf(const QString &code)
{
    // An unknown code such as "cousin" gives no choice, so the caller keeps the relation it
    // already holds; relationCode instead maps any unknown text to "other".
    const qsizetype position = relationCodes().indexOf(code);
    if (position < 0)
        return std::nullopt;
    return relationChoices().at(position);
}

const QStringList &CustomerEditing::genderChoices()
{
    static const QStringList choices{u"Homme"_s, u"Femme"_s};
    return choices;
}

// The object is a child of the file and is deleted with it; m_file is a QPointer, so later calls
// can see when the file is gone. Both Sheet holders exist from the start, so they can be
// dereferenced before any sheet has opened.
CustomerEditing::CustomerEditing(QWidget *file)
    : QObject(file), m_file(file), m_relation(relationChoices().front()), m_gender(genderChoices().front()),
      m_customerSheet(std::make_unique<Sheet>()), m_profileSheet(std::make_unique<Sheet>())
{
}

CustomerEditing::~CustomerEditing() = default;

void CustomerEditing::setBusy(bool busy)
{
    m_busy = busy;
    // The flag is always stored, and a sheet opened later reads it; only a sheet whose BottomSheet
    // still exists gets its button updated, since a destroyed sheet's controls point at widgets
    // that are gone.
    for (Sheet *controls : {m_customerSheet.get(), m_profileSheet.get()}) {
        if (controls->sheet)
            controls->save.setBusy(busy);
    }
}

BottomSheet *CustomerEditing::newSheet(const QString &title, const QString &name, QVBoxLayout **column, Sheet &controls)
{
    // The sheet is parented to the file, so it is destroyed with the file even if never closed.
    auto *sheet = new BottomSheet(m_file, sheetSizing, BottomSheet::Handle::Grey);
    sheet->setObjectName(name);
    QWidget *panel = sheet->panel();
    QLabel *heading = labels::text(title, 18, QFont::Bold, shades::black87, panel, u"sheetTitleLabel"_s);
    heading->setWordWrap(true);
    sheet->body()->addWidget(heading);

    auto *scroll = new QScrollArea(panel);
    scroll->setObjectName(name + u"ScrollArea"_s);
    theme::setRole(scroll, theme::Role::Page);
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, with no horizontal bar, so the form follows the area's width and only scrolls
    // vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroll);
    form->setObjectName(name + u"Form"_s);
    *column = new QVBoxLayout(form);
    (*column)->setContentsMargins(0, 4, 0, 4);
    (*column)->setSpacing(12);
    scroll->setWidget(form);
    sheet->body()->addWidget(scroll, 1);
    // Drops any controls left from an earlier sheet before the new sheet is recorded, so no
    // pointer to an old sheet's widgets survives in them.
    controls = Sheet{};
    controls.sheet = sheet;
    return sheet;
}

form_page::Field CustomerEditing::textField(QWidget *parent, const QString &hint, const QString &name, QString *value)
{
    form_page::Field field = form_page::field(parent, hint, name);
    // The field starts from the held value, so text typed before the sheet was closed reappears.
    field.edit->setText(*value);
    // Every keystroke, and every setText, writes back into the member that value points to; the
    // connection ends with this object, which owns that member.
    connect(field.edit, &QLineEdit::textChanged, this, [value](const QString &text) { *value = text; });
    return field;
}

QPlainTextEdit *CustomerEditing::notesField(QWidget *parent, const QString &hint, QString *value)
{
    auto *notes = new QPlainTextEdit(parent);
    notes->setObjectName(u"notesPlainTextEdit"_s);
    notes->setPlaceholderText(hint);
    notes->setAccessibleName(hint);
    notes->setTabChangesFocus(true);
    notes->setStyleSheet(theme::sheet(u"QPlainTextEdit { background: @grey300; border: none; border-radius: 12px;"
                                      " padding: 8px 6px; font-size: 16px; color: @onSurface; }"_s));
    // Three text lines plus 40 px for padding and frame; with a line spacing of 20 px the box is
    // 100 px tall.
    notes->setFixedHeight(3 * notes->fontMetrics().lineSpacing() + 40);
    notes->setPlainText(*value);
    connect(notes, &QPlainTextEdit::textChanged, this, [value, notes] { *value = notes->toPlainText(); });
    return notes;
}

QComboBox *CustomerEditing::choiceField(QWidget *parent, QVBoxLayout *column, const QString &caption,
                                        const QString &name, const QStringList &choices, QString *value)
{
    QLabel *label = labels::text(caption, 12, QFont::Medium, shades::grey700, parent);
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->addItems(choices);
    // A held value that is not among the choices gives index -1, which leaves the box with no
    // current item.
    box->setCurrentIndex(int(choices.indexOf(*value)));
    box->setMinimumHeight(44);
    label->setBuddy(box);
    column->addWidget(label);
    column->addWidget(box);
    return box;
}

// ---- The customer sheet ----

void CustomerEditing::openEditBottomSheet(const Customer &customer)
{
    // Nothing opens while the file is gone or while any sheet is current. When openAgain returns
    // true for the sheet kept from before, nothing is rebuilt and the held values stay as typed.
    if (!m_file || BottomSheet::current() || BottomSheet::openAgain(m_customerSheet->sheet))
        return;
    // The customer's texts as held: only an absent value gives an empty field ("null" is a text like any other).
    m_name = customer.name.value_or(QString());
    m_phone = customer.phone.value_or(QString());
    m_email = customer.email.value_or(QString());
    m_address = customer.address.value_or(QString());
    m_notes = customer.notes.value_or(QString());

    QVBoxLayout *column = nullptr;
    BottomSheet *sheet = newSheet(u"Modifier le client"_s, u"customerEditBottomSheet"_s, &column, *m_customerSheet);
    // newSheet has set column to the form's layout, whose parent widget is the form itself.
    QWidget *form = column->parentWidget();
    m_customerSheet->name = textField(form, u"Nom du client"_s, u"customerName"_s, &m_name);
    m_customerSheet->name.addTo(column);
    m_customerSheet->phone = textField(form, u"Numéro de téléphone"_s, u"customerPhone"_s, &m_phone);
    m_customerSheet->phone.edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_customerSheet->phone.addTo(column);
    const form_page::Field email = textField(form, u"Email (optionnel)"_s, u"customerEmail"_s, &m_email);
    email.edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    email.addTo(column);
    // The address field is not kept in the Sheet, since only the name and phone are checked on
    // save.
    textField(form, u"Adresse"_s, u"customerAddress"_s, &m_address).addTo(column);
    column->addWidget(notesField(form, u"Notes"_s, &m_notes));
    m_customerSheet->save = form_page::SaveButton(form, u"Enregistrer les modifications"_s, colours::indigo,
                                                  u"customerSaveProgressSpinner"_s, u"saveCustomerPushButton"_s);
    // A change may still be running from an earlier opening, so the new button starts in the
    // current busy state.
    m_customerSheet->save.setBusy(m_busy);
    column->addSpacing(8);
    m_customerSheet->save.addTo(column);
    form_page::pressedByReturn(form, m_customerSheet->save.button());
    // The customer is copied into the lambda, so the save uses the record as it was when the sheet
    // opened.
    connect(m_customerSheet->save.button(), &QPushButton::clicked, this, [this, customer] { saveCustomer(customer); });
    sheet->open();
}

void CustomerEditing::saveCustomer(const Customer &customer)
{
    // A click while a change runs, or after the sheet is gone, does nothing.
    if (m_busy || !m_customerSheet->sheet)
        return;
    // The check is on the untrimmed text, so a field holding only spaces counts as filled.
    const bool named = !m_customerSheet->name.edit->text().isEmpty();
    const bool phoned = !m_customerSheet->phone.edit->text().isEmpty();
    // Both errors are set before deciding, so two empty fields are flagged together and a filled
    // field has its old error cleared.
    m_customerSheet->name.setError(named ? std::nullopt : std::optional(u"Nom requis"_s));
    m_customerSheet->phone.setError(phoned ? std::nullopt : std::optional(u"Téléphone requis"_s));
    if (named && phoned)
        updateCustomer(customer);
}

// Takes the customer by value, so the coroutine frame holds its own copy across the co_await.
QCoro::Task<void> CustomerEditing::updateCustomer(Customer customer)
{
    // The done step empties the customer fields, so the next opening refills them from the record
    // rather than from old typing.
    Outcome outcome(this, m_customerSheet->sheet, landing([this] {
                        m_name.clear();
                        m_phone.clear();
                        m_email.clear();
                        m_address.clear();
                        m_notes.clear();
                    }));
    setBusy(true);
    // A customer without an id is sent as id 0, and every text is trimmed first.
    const ApiResponse<Customer> response
        = co_await customer_service::updateCustomer(customer.id.value_or(0), m_name.trimmed(), m_phone.trimmed(),
                                                    m_email.trimmed(), m_address.trimmed(), m_notes.trimmed());
    co_await outcome.land(response);
}

// ---- The profile sheet ----

void CustomerEditing::openAddEditProfileBottomSheet(const Customer &customer,
                                                    const std::optional<MeasurementProfile> &profile)
{
    // Same gate as the customer sheet: no file, another current sheet, or a kept sheet that
    // openAgain accepts stops the rebuild.
    if (!m_file || BottomSheet::current() || BottomSheet::openAgain(m_profileSheet->sheet))
        return;
    // When the held relation is the first choice, the name starts as self; for a given profile,
    // the lines below then overwrite it.
    if (m_relation == relationChoices().front())
        m_profileName = self;
    if (profile) {
        m_profileName = profileFieldText(profile->name);
        // A relation code with no matching choice leaves the previous relation in place; likewise,
        // a gender other than "M" or "F" leaves the previous gender.
        if (const std::optional<QString> choice = relationChoiceOf(profile->relation.value_or(QString())))
            m_relation = *choice;
        // The birth year text fills the age field exactly as it is held.
        m_age = profileFieldText(profile->birthYear);
        if (profile->gender == u"M"_s)
            m_gender = genderChoices().at(0);
        else if (profile->gender == u"F"_s)
            m_gender = genderChoices().at(1);
        m_profileNotes = profileFieldText(profile->notes);
    }

    QVBoxLayout *column = nullptr;
    BottomSheet *sheet = newSheet(u"Ajouter un profile"_s, u"profileBottomSheet"_s, &column, *m_profileSheet);
    QWidget *form = column->parentWidget();
    m_profileSheet->relation = choiceField(form, column, u"Relation avec le profile"_s, u"relationComboBox"_s,
                                           relationChoices(), &m_relation);
    m_profileSheet->name = textField(form, u"Nom du profile"_s, u"profileName"_s, &m_profileName);
    m_profileSheet->name.addTo(column);
    const form_page::Field age = textField(form, u"Âge (optionnel)"_s, u"profileAge"_s, &m_age);
    age.edit->setInputMethodHints(Qt::ImhDigitsOnly);
    age.addTo(column);
    QComboBox *gender = choiceField(form, column, u"Le genre"_s, u"genderComboBox"_s, genderChoices(), &m_gender);
    column->addWidget(notesField(form, u"Notes (optionnel)"_s, &m_profileNotes));
    m_profileSheet->save = form_page::SaveButton(form, u"Enregistrer le profile"_s, colours::indigo,
                                                 u"profileSaveProgressSpinner"_s, u"saveProfilePushButton"_s);
    m_profileSheet->save.setBusy(m_busy);
    column->addSpacing(8);
    m_profileSheet->save.addTo(column);
    form_page::pressedByReturn(form, m_profileSheet->save.button());

    // Picked by the user only: the sheet's own filling above changes nothing.
    connect(m_profileSheet->relation, &QComboBox::activated, this,
            [this](int index) { pickRelation(relationChoices().value(index)); });
    // value() gives an empty text for an index out of range, and sendProfile then sends "F" for
    // it.
    connect(gender, &QComboBox::activated, this, [this](int index) { m_gender = genderChoices().value(index); });
    // Ids are copied out now, so the save does not depend on the records; an absent customer id
    // becomes 0.
    const int customerId = customer.id.value_or(0);
    std::optional<int> profileId;
    // A given profile always leads to an update, with id 0 when its own id is absent; no profile
    // leads to an add.
    if (profile)
        profileId = profile->id.value_or(0);
    connect(m_profileSheet->save.button(), &QPushButton::clicked, this,
            [this, customerId, profileId] { saveProfile(customerId, profileId); });
    sheet->open();
}

void CustomerEditing::pickRelation(const QString &choice)
{
    // The relation is stored first, then the name is reset: the first choice gives self, and any
    // other choice empties the name, discarding what was typed.
    m_relation = choice;
    // The field's textChanged keeps m_profileName in step.
    if (m_profileSheet->sheet)
        m_profileSheet->name.edit->setText(choice == relationChoices().front() ? self : QString());
    else
        m_profileName = choice == relationChoices().front() ? self : QString();
}

void CustomerEditing::saveProfile(int customerId, std::optional<int> profileId)
{
    // Only the name is required here; the age, gender and notes may stay empty.
    if (m_busy || !m_profileSheet->sheet)
        return;
    const bool named = !m_profileSheet->name.edit->text().isEmpty();
    m_profileSheet->name.setError(named ? std::nullopt : std::optional(u"Nom requis"_s));
    if (named)
        sendProfile(customerId, profileId);
}

QCoro::Task<void> CustomerEditing::sendProfile(int customerId, std::optional<int> profileId)
{
    // On success the profile fields empty and the relation returns to the first choice, while the
    // gender is kept for the next profile.
    Outcome outcome(this, m_profileSheet->sheet, landing([this] {
                        m_profileName.clear();
                        m_age.clear();
                        m_profileNotes.clear();
                        m_relation = relationChoices().front();
                    }));
    setBusy(true);
    const QString name = m_profileName.trimmed();
    const QString relation = relationCode(m_relation);
    // An empty or unreadable age is sent as 0.
    const int age = ageOf(m_age);
    // Any gender other than the first choice, an empty one included, is sent as "F".
    const QString gender = m_gender == genderChoices().front() ? u"M"_s : u"F"_s;
    const QString notes = m_profileNotes.trimmed();
    // Two statements, not one conditional expression: g++ 12 mishandles a co_await in each arm of "?:".
    ApiResponse<MeasurementProfile> response;
    if (profileId)
        response = co_await measurement_profile_service::updateMeasurementProfile(*profileId, name, relation, age,
                                                                                  gender, notes);
    else
        response = co_await measurement_profile_service::addMeasurementProfile(customerId, name, relation, age, gender,
                                                                               notes);
    co_await outcome.land(response);
}

// ---- The deletion ----

QCoro::Task<void> CustomerEditing::confirmDeleting(MeasurementProfile profile)
{
    // Nothing is asked while the file is gone or while a change runs.
    if (!m_file || m_busy)
        co_return;
    // The dialog is awaited, and this object may be deleted with the file in the meantime; the
    // guard tells the code after the await whether it survived.
    QPointer<CustomerEditing> guard(this);
    const std::optional<QString> answer
        = co_await ConfirmationDialog::ask(m_file,
                                           {.title = u"Suppression"_s,
                                            .question = u"Voulez-vous vraiment supprimer ce profile ??"_s,
                                            .noColour = colours::darkGrey,
                                            .yesColour = colours::indigo});
    // Goes on only if this object survived, the answer is yes, and no other change began while the
    // dialog was up.
    if (!guard || answer != ConfirmationDialog::yes || m_busy)
        co_return;
    co_await deleteCustomerProfileMeasurement(profile);
}

QCoro::Task<void> CustomerEditing::deleteCustomerProfileMeasurement(MeasurementProfile profile)
{
    // No sheet is passed, since the deletion uses only the dialog, which is already closed.
    Outcome outcome(this, landing([this] { Q_EMIT profileDeleted(); }));
    setBusy(true);
    const ApiResponse<> response
        = co_await measurement_profile_service::deleteMeasurementProfile(profile.id.value_or(0));
    co_await outcome.land(response);
}

// Every change reloads the customer list, whether or not the file is still shown; the busy flag and the fields are
// the file's own.
Outcome::Landing CustomerEditing::landing(Outcome::Step done)
{
    // Every landing reloads the customer list and clears the busy flag; only the done step differs
    // between the changes.
    return {.reload = {reloads::customers}, .settle = [this] { setBusy(false); }, .done = std::move(done)};
}
