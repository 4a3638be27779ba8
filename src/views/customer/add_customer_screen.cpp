#include "views/customer/add_customer_screen.h"

#include "providers/customer_provider.h"
#include "services/base_service.h"
#include "services/customer/customer_service.h"
#include "services/customer/measurement_service.h"
#include "support/measure_vocabulary.h"
#include "views/constants.h"
#include "views/theme.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/progress_spinner.h"
#include "views/widgets/shades.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// "longueur_manche" → "longueurManche": the measure's part of its field's objectName.
QString camelCase(QStringView key)
{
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

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

AddCustomerScreen::AddCustomerScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"addCustomerScreen"_s);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, colours::white);
    setPalette(page);

    auto *bar = new AppBar(u"Ajouter un client"_s, this);
    bar->addBackButton();
    bar->titleLabel()->setAlignment(Qt::AlignCenter);
    // As wide as the back arrow, so that the title sits in the middle of the bar.
    auto *balance = new QWidget(bar);
    balance->setFixedWidth(40);
    bar->addActionWidget(balance);

    QScrollArea *scroll = page_frame::scrollArea(u"addCustomerScrollArea"_s, u"addCustomerForm"_s, this);
    QWidget *form = scroll->widget();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(bar);
    outer->addWidget(scroll, 1);

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(20, 16, 20, 24);
    column->setSpacing(0);

    m_name = makeField(u"Nom du client"_s, u"name"_s, form);
    m_phone = makeField(u"Numéro du client"_s, u"phone"_s, form);
    m_email = makeField(u"Email du client"_s, u"email"_s, form).edit;
    m_address = makeField(u"Adresse du client"_s, u"address"_s, form).edit;
    for (const Field &field : {m_name, m_phone}) {
        column->addWidget(field.edit);
        column->addWidget(field.error);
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
    m_notes->setStyleSheet(u"QPlainTextEdit { background: #E0E0E0; border: none; border-radius: 12px;"
                           " padding: 8px 6px; font-size: 16px; color: #1D1B20; }"_s);
    const int lineHeight = QFontMetrics(m_notes->font()).lineSpacing();
    m_notes->setFixedHeight(3 * std::max(lineHeight, 20) + 28);
    column->addWidget(m_notes);
    column->addSpacing(20);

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

    m_save = new QPushButton(u"Enregistrer"_s, form);
    m_save->setObjectName(u"savePushButton"_s);
    m_save->setProperty("role", u"primary"_s);
    m_save->setAccessibleName(u"Enregistrer"_s);
    m_save->setFixedHeight(50);
    m_save->setCursor(Qt::PointingHandCursor);
    m_spinner = new ProgressSpinner(colours::orange, form);
    m_spinner->setObjectName(u"addCustomerProgressSpinner"_s);
    m_spinner->hide();
    column->addWidget(m_save);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_busy && validateForm())
            addCustomer();
    });
    setFocusProxy(m_name.edit);
}

AddCustomerScreen::Field AddCustomerScreen::makeField(const QString &hint, const QString &name, QWidget *parent)
{
    Field field;
    field.edit = new QLineEdit(parent);
    field.edit->setObjectName(name + u"LineEdit"_s);
    field.edit->setProperty("role", u"filled"_s);
    field.edit->setPlaceholderText(hint);
    field.edit->setAccessibleName(hint);

    field.error = new QLabel(parent);
    field.error->setObjectName(name + u"ErrorLabel"_s);
    field.error->setTextFormat(Qt::PlainText);
    field.error->setWordWrap(true);
    field.error->setContentsMargins(12, 4, 12, 0);
    QFont font = field.error->font();
    font.setPixelSize(12);
    field.error->setFont(font);
    setTextColour(field.error, colours::error);
    field.error->hide();
    return field;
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
        caption->setObjectName(camelCase(measure.key) + u"Label"_s);
        QFont captionFont = caption->font();
        captionFont.setPixelSize(15);
        caption->setFont(captionFont);
        auto *edit = new QLineEdit(rows);
        edit->setObjectName(camelCase(measure.key) + u"LineEdit"_s);
        edit->setProperty("role", u"filled"_s);
        edit->setProperty("measureKey", key);
        edit->setPlaceholderText(u"cm"_s);
        edit->setAccessibleName(label);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setStyleSheet(u"QLineEdit { padding: 8px 10px; }"_s);
        caption->setBuddy(edit);
        row->addWidget(caption, 3);
        row->addWidget(edit, 1);
        list->addLayout(row);
        connect(edit, &QLineEdit::textEdited, this, [this, key](const QString &text) { measureEdited(key, text); });
    }
    return rows;
}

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
    const std::pair<const Field *, QString> checks[]
        = {{&m_name, u"Nom du client invalide"_s}, {&m_phone, u"Numéro du client invalide"_s}};
    bool valid = true;
    for (const auto &[field, text] : checks) {
        const bool empty = field->edit->text().isEmpty();
        field->error->setText(empty ? text : QString());
        field->error->setVisible(empty);
        field->edit->setAccessibleDescription(empty ? text : QString());
        valid = valid && !empty;
    }
    return valid;
}

void AddCustomerScreen::setBusy(bool busy)
{
    m_busy = busy;
    const bool hadFocus = m_save->hasFocus();
    m_save->setVisible(!busy);
    m_spinner->setVisible(busy);
    if (!busy && hadFocus)
        m_save->setFocus();
}

QCoro::Task<void> AddCustomerScreen::addCustomer()
{
    QPointer<AddCustomerScreen> self(this);
    setBusy(true);
    FirstMeasures measures = m_firstMeasures;

    const ApiResponse<Customer> response = co_await customer_service::addCustomer(
        m_name.edit->text().trimmed(), m_phone.edit->text().trimmed(), m_email->text().trimmed(),
        m_address->text().trimmed(), m_notes->toPlainText().trimmed());
    if (response.error) {
        if (self)
            setBusy(false);
        constants::simpleSnackBarMethod(*response.error, colours::red, colours::black);
        co_return;
    }
    if (self) {
        m_customer = response.data;
        // Measures typed while the creation was on its way count too.
        measures = m_firstMeasures;
    }
    constants::simpleSnackBarMethod(response.message.value_or(u"null"_s), colours::green, colours::black);
    customerProvider().getAllCustomers();
    // The customer exists now: its measures are sent even when the form has been closed meanwhile.
    if (!measures.isEmpty()) {
        const int customerId = response.data && response.data->id ? *response.data->id : 0;
        co_await submitMeasures(customerId, std::move(measures));
    }
    if (!self)
        co_return;

    for (QLineEdit *edit : {m_name.edit, m_phone.edit, m_email, m_address})
        edit->clear();
    m_notes->clear();
    m_firstMeasures.clear();
    setBusy(false);
    Navigator *navigator = Navigator::of(this);
    if (navigator && navigator->currentPage() == this)
        navigator->pop();
}

QCoro::Task<void> AddCustomerScreen::submitMeasures(int customerId, FirstMeasures measures)
{
    const int atelierId = co_await base_service::getAtelierId();
    nlohmann::ordered_json body;
    body["atelier_id"] = std::to_string(atelierId);
    bool any = false;
    for (const auto &[key, value] : std::as_const(measures)) {
        if (value) {
            body[key.toStdString()] = *value;
            any = true;
        }
    }
    if (!any)
        co_return;

    const ApiResponse<Measurement> response = co_await measurement_service::addMeasurement(customerId, body);
    if (response.error) {
        constants::simpleSnackBarMethod(*response.error, colours::red, colours::black);
        co_return;
    }
    constants::simpleSnackBarMethod(response.message.value_or(u"Mesures enregistrées avec succès"_s), colours::green,
                                    colours::black);
    customerProvider().getAllCustomers();
}
