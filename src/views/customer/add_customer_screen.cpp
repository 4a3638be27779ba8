/*
 * Builds the new-customer form and saves it. The constructor lays out the identity fields, the
 * notes and one number field per vocabulary measure. measureEdited records each measure into
 * m_firstMeasures as it is typed, and the save button runs validateForm, then addCustomer.
 * addCustomer creates the customer and hands a copy of the measures to the static submitMeasures,
 * which posts them as a measurement for the new id; only after that does the screen clear itself
 * and leave the navigator. After each await, the screen's members are touched only when
 * outcome.senderThere() says the screen is still there.
 */
#include "views/customer/add_customer_screen.h"

#include "domain/measure_vocabulary.h"
#include "providers/reloads.h"
#include "services/base_service.h"
#include "services/customer/customer_service.h"
#include "services/customer/measurement_service.h"
#include "views/base/constants.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The creation's answer held no customer id: the measures typed were not sent.
const QString measuresNotSaved
    = u"Client créé, mais ses mesures n'ont pas été enregistrées : réessayez depuis sa fiche."_s;

// "longueur_manche" → "longueurManche": the measure's part of its field's objectName.
QString camelCase(QStringView key)
{
    // Each underscore is dropped and raises the next character, so consecutive underscores
    // collapse ("a__b" gives "aB") and a trailing one adds nothing.
    QString name;
    bool upper = false;
    for (QChar c : key) {
        if (c == u'_') {
            upper = true;
            continue;
        }
        name += upper ? c.toUpper() : c;
        upper = false;
    }
    return name;
}

} // namespace

AddCustomerScreen::AddCustomerScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"addCustomerScreen"_s);
    const form_page::Page page = form_page::build(this, u"Ajouter un client"_s, u"addCustomer"_s);
    form_page::centreTitle(page);
    QWidget *form = page.form;
    QVBoxLayout *column = page.column;

    m_name = form_page::field(form, u"Nom du client"_s, u"name"_s);
    m_phone = form_page::field(form, u"Numéro du client"_s, u"phone"_s);
    m_email = form_page::field(form, u"Email du client"_s, u"email"_s).edit;
    m_address = form_page::field(form, u"Adresse du client"_s, u"address"_s).edit;
    // Name and phone are Fields that can show an error text, so addTo places the whole field;
    // email and address are bare line edits added directly.
    for (const form_page::Field &field : {m_name, m_phone}) {
        field.addTo(column);
        column->addSpacing(12);
    }
    for (QLineEdit *edit : {m_email, m_address}) {
        column->addWidget(edit);
        column->addSpacing(12);
    }

    m_notes = new QPlainTextEdit(form);
    m_notes->setObjectName(u"notesPlainTextEdit"_s);
    m_notes->setPlaceholderText(u"Notes d'informartion"_s);
    m_notes->setAccessibleName(u"Notes d'informartion"_s);
    m_notes->setTabChangesFocus(true);
    m_notes->setStyleSheet(theme::sheet(u"QPlainTextEdit { background: @grey300; border: none; border-radius: 12px;"
                                        " padding: 8px 6px; font-size: 16px; color: @onSurface; }"_s));
    // Three lines of at least 20 px plus 28 px of padding: a 17 px line spacing gives 3 × 20 + 28
    // = 88 px.
    const int lineHeight = QFontMetrics(m_notes->font()).lineSpacing();
    m_notes->setFixedHeight(3 * std::max(lineHeight, 20) + 28);
    column->addWidget(m_notes);
    column->addSpacing(20);

    // A filled 60×4 grey400 bar, centred, that separates the identity part from the measures.
    auto *grip = new QWidget(form);
    grip->setObjectName(u"measuresDivider"_s);
    grip->setFixedSize(60, 4);
    grip->setAutoFillBackground(true);
    QPalette gripPalette = grip->palette();
    gripPalette.setColor(QPalette::Window, shades::grey400);
    grip->setPalette(gripPalette);
    column->addWidget(grip, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    auto *heading = new QLabel(u"Ajouter les mesures du client"_s, form);
    heading->setObjectName(u"measuresHeadingLabel"_s);
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(16);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    column->addWidget(heading);
    column->addSpacing(12);

    column->addWidget(buildMeasureRows(form));
    column->addSpacing(24);

    m_save = form_page::SaveButton(form, u"Enregistrer"_s, colours::orange, u"addCustomerProgressSpinner"_s);
    m_save.addTo(column);
    form_page::pressedByReturn(form, m_save.button());
    column->addStretch(1);
    // A press while a save runs is ignored, so only one creation is in flight at a time.
    connect(m_save.button(), &QPushButton::clicked, this, [this] {
        if (!m_save.isBusy() && validateForm())
            addCustomer();
    });
}

QWidget *AddCustomerScreen::buildMeasureRows(QWidget *parent)
{
    auto *rows = new QWidget(parent);
    rows->setObjectName(u"measuresWidget"_s);
    auto *list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    for (const measure_vocabulary::Measure &measure : measure_vocabulary::measures()) {
        const QString key = measure.key.toString();
        const QString label = measure.fullLabel.toString();
        auto *row = new QHBoxLayout();
        row->setSpacing(12);
        auto *caption = new QLabel(label, rows);
        // The label and the edit are both named from the key, and the edit also carries the raw
        // key in its measureKey property.
        caption->setObjectName(camelCase(measure.key) + u"Label"_s);
        QFont captionFont = caption->font();
        captionFont.setPixelSize(15);
        caption->setFont(captionFont);
        auto *edit = new QLineEdit(rows);
        edit->setObjectName(camelCase(measure.key) + u"LineEdit"_s);
        edit->setProperty("measureKey", key);
        edit->setPlaceholderText(u"cm"_s);
        edit->setAccessibleName(label);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setStyleSheet(u"QLineEdit { padding: 8px 10px; }"_s);
        theme::setRole(edit, theme::Role::Filled);
        caption->setBuddy(edit);
        row->addWidget(caption, 3);
        row->addWidget(edit, 1);
        list->addLayout(row);
        // textEdited fires only for the user's typing, not for the clear() after a save, which is
        // why m_firstMeasures is reset separately there.
        connect(edit, &QLineEdit::textEdited, this, [this, key](const QString &text) { measureEdited(key, text); });
    }
    return rows;
}

// Linear search by key: a measure edited again keeps its first position and takes the new value. A
// text readMeasure yields no number for keeps the key in the list with nothing, and submitMeasures
// skips such entries.
void AddCustomerScreen::measureEdited(const QString &key, const QString &text)
{
    const std::optional<double> value = measure_vocabulary::readMeasure(text);
    for (auto &entry : m_firstMeasures) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_firstMeasures.append({key, value});
}

bool AddCustomerScreen::validateForm()
{
    // Both fields are checked on every call, without stopping at the first empty one, so each
    // shows or clears its own error text.
    const std::pair<const form_page::Field *, QString> checks[]
        = {{&m_name, u"Nom du client invalide"_s}, {&m_phone, u"Numéro du client invalide"_s}};
    bool valid = true;
    for (const auto &[field, text] : checks) {
        const bool empty = field->edit->text().isEmpty();
        field->setError(empty ? std::optional<QString>(text) : std::nullopt);
        valid = valid && !empty;
    }
    return valid;
}

QCoro::Task<void> AddCustomerScreen::addCustomer()
{
    // A success keeps the form busy until its measures are sent.
    Outcome outcome(this, {.reload = {reloads::customers}, .failed = [this] { m_save.setBusy(false); }});
    // Busy is set before the first await, so a second press during the creation is already refused
    // by the click handler.
    m_save.setBusy(true);
    // This copy is what gets sent when the screen is gone by the time the answer lands.
    FirstMeasures measures = m_firstMeasures;

    const ApiResponse<Customer> response = co_await customer_service::addCustomer(
        m_name.edit->text().trimmed(), m_phone.edit->text().trimmed(), m_email->text().trimmed(),
        m_address->text().trimmed(), m_notes->toPlainText().trimmed());
    // A false result from land ends the save here: no measures are sent and the form keeps what
    // was typed.
    if (!co_await outcome.land(response))
        co_return;
    if (outcome.senderThere()) {
        m_customer = response.data;
        // Measures typed while the creation was on its way count too.
        measures = m_firstMeasures;
    }
    // The customer exists now: its measures are sent even when the form has been closed meanwhile.
    if (!measures.isEmpty()) {
        // An answer with no data, or data with no id, gives no id; submitMeasures then shows
        // measuresNotSaved instead of sending.
        const std::optional<int> customerId = response.data ? response.data->id : std::nullopt;
        // Awaited before clearing, so the form stays busy and open until the measures have been
        // handled.
        co_await submitMeasures(customerId, std::move(measures));
    }
    if (!outcome.senderThere())
        co_return;

    // Back on a still-open screen, every field is emptied and the measure list reset, since
    // clear() does not emit textEdited.
    for (QLineEdit *edit : {m_name.edit, m_phone.edit, m_email, m_address})
        edit->clear();
    m_notes->clear();
    m_firstMeasures.clear();
    m_save.setBusy(false);
    Navigator *navigator = Navigator::of(this);
    // Pops only when this screen is the top page, so a page pushed over it meanwhile is not closed
    // in its place.
    if (navigator && navigator->currentPage() == this)
        navigator->pop();
}

QCoro::Task<void> AddCustomerScreen::submitMeasures(std::optional<int> customerId, FirstMeasures measures)
{
    const int atelierId = co_await base_service::getAtelierId();
    // ordered_json keeps insertion order: atelier_id first, as a string, then the measures holding
    // a number, in first-edit order, as numbers.
    nlohmann::ordered_json body;
    body["atelier_id"] = std::to_string(atelierId);
    bool any = false;
    for (const auto &[key, value] : std::as_const(measures)) {
        if (value) {
            body[key.toStdString()] = *value;
            any = true;
        }
    }
    // Only empty entries: no request is made and no message is shown.
    if (!any)
        co_return;
    // An answer that does not say which customer was created leaves the measures nowhere to go.
    if (!customerId) {
        constants::simpleSnackBarMethod(measuresNotSaved, colours::red, colours::black);
        co_return;
    }

    // There is no sender widget, so the answer is handled even when the screen no longer exists.
    Outcome outcome(nullptr, {.reload = {reloads::customers}, .silent = u"Mesures enregistrées avec succès"_s});
    const ApiResponse<Measurement> response = co_await measurement_service::addMeasurement(*customerId, body);
    co_await outcome.land(response);
}
