/*
 * Builds the screen that records a measurement for one customer profile, plus the small dialog
 * that asks for one measure's value. m_measures is the single source of what is shown:
 * renderMeasures rebuilds both the chips' state and the recorded rows from it, after the
 * constructor and after every value the dialog hands back through valueEntered. A chip or a
 * recorded row opens the dialog for its measure. The app-bar icon and the bottom button both call
 * save, which refuses while busy, and submitMeasures posts a copy of the values, the profile id
 * and the notes as a new measurement.
 */
#include "views/customer/add_measurement_screen.h"

#include "domain/measure_vocabulary.h"
#include "providers/customer_provider.h"
#include "providers/reloads.h"
#include "services/base_service.h"
#include "services/customer/measurement_service.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/after_press.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/form_page.h"
#include "views/widgets/outcome.h"
#include "views/widgets/outlined_field.h"
#include "views/widgets/pressable.h"
#include "views/widgets/window_hold.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QLabel *boldHeading(const QString &text, const QString &name, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    heading->setObjectName(name);
    QFont font = heading->font();
    font.setPixelSize(16);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

// A chip whose measure holds a value gets the green sheet; renderMeasures switches each chip
// between these two sheets.
const QString chipSelectedStyle
    = theme::sheet(u"QPushButton { background: @green50; color: @green900; border: 1px solid @green;"
                   " border-radius: 8px; padding: 6px 10px; font-weight: 600; }"_s);
const QString chipUnselectedStyle
    = theme::sheet(u"QPushButton { background: white; color: @grey800; border: 1px solid @grey400;"
                   " border-radius: 8px; padding: 6px 10px; }"_s);

} // namespace

MeasureValueDialog::MeasureValueDialog(const QString &fullLabel, const QString &current, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"measureValueDialog"_s);
    const QString title = u"Mesure : "_s + fullLabel;
    setWindowTitle(title);
    setAccessibleName(title);
    setMinimumWidth(300);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    QLabel *heading = boldHeading(title, u"measureValueTitleLabel"_s, this);
    heading->setWordWrap(true);
    column->addWidget(heading);

    // The field starts with the current value's text, or empty when the measure has none.
    m_value = new QLineEdit(current, this);
    m_value->setObjectName(u"measureValueLineEdit"_s);
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The label stays on the outline while the field holds the value.
    column->addWidget(new OutlinedField(u"Valeur (en cm)"_s, m_value, this));

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_cancel = new QPushButton(u"Annuler"_s, this);
    m_cancel->setObjectName(u"cancelPushButton"_s);
    theme::setRole(m_cancel, theme::Role::Text);
    // Only the save button is default, so Return in the value field saves rather than cancels.
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(u"Enregistrer"_s, this);
    m_save->setObjectName(u"saveValuePushButton"_s);
    theme::setRole(m_save, theme::Role::Primary);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The text is handed over trimmed but unparsed; turning it into a number is left to the
        // receiver.
        const QString text = m_value->text().trimmed();
        // A blank field keeps the measure as it was: emptying it does not remove a value.
        if (!text.isEmpty())
            Q_EMIT valueEntered(text);
        accept();
    });
    // Focus starts in the value field so the number can be typed straight away.
    m_value->setFocus();
}

AddMeasurementScreen::AddMeasurementScreen(std::optional<Measurement> measurement, int customerId, int profileId,
                                           QWidget *parent)
    : QWidget(parent), m_customerId(customerId), m_profileId(profileId)
{
    setObjectName(u"addMeasurementScreen"_s);
    const form_page::Page page
        = form_page::build(this, u"Mesures du client"_s, u"addMeasurement"_s, QMargins(16, 16, 16, 24));
    AppBar *bar = page.bar;
    QWidget *form = page.form;
    QVBoxLayout *column = page.column;
    bar->titleLabel()->setAlignment(Qt::AlignCenter);
    // Kept as a member so that setBusy can disable it together with the bottom button.
    m_saveAction = new QToolButton(bar);
    QToolButton *saveAction = m_saveAction;
    saveAction->setObjectName(u"saveToolButton"_s);
    theme::setRole(saveAction, theme::Role::Icon);
    saveAction->setIcon(icons::icon(icons::save, colours::indigo));
    saveAction->setIconSize(QSize(24, 24));
    saveAction->setToolTip(u"Enregistrer"_s);
    saveAction->setAccessibleName(u"Enregistrer"_s);
    saveAction->setCursor(Qt::PointingHandCursor);
    bar->addActionWidget(saveAction);
    // Like the button below, the icon is inactive while a save runs: a second press sends nothing.
    connect(saveAction, &QToolButton::clicked, this, [this] { save(); });

    column->addWidget(boldHeading(u"Choisissez une mesure à ajouter :"_s, u"chooseHeadingLabel"_s, form));
    column->addSpacing(12);

    auto *chips = new QWidget(form);
    chips->setObjectName(u"measureChips"_s);
    auto *flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const measure_vocabulary::Measure &measure : measure_vocabulary::measures()) {
        const QString key = measure.key.toString();
        const QString label = measure.fullLabel.toString();
        auto *chip = new QPushButton(label, chips);
        // Every chip shares this objectName; the measure a chip stands for is its measureKey
        // property, which renderMeasures reads back.
        chip->setObjectName(u"measureChipPushButton"_s);
        chip->setProperty("measureKey", key);
        chip->setAccessibleName(label);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        flow->addWidget(chip);
        m_chips.append(chip);
        // Its accessible "Toggle" clicks it too.
        pressable::install(chip, QAccessible::CheckBox);
        // A checkable button flips its own state before clicked is emitted, so the handler has to
        // put it back to match m_measures.
        connect(chip, &QPushButton::clicked, this, [this, chip, key, label] {
            // The chip shows whether the measure holds a value, not the click.
            chip->setChecked(valueOf(key).has_value());
            // The dialog's answer, when there is one, goes through renderMeasures, which sets
            // every chip again.
            openValueDialog(key, label);
        });
    }
    column->addWidget(chips);
    column->addSpacing(16);

    auto *divider = new QFrame(form);
    divider->setObjectName(u"measuresDivider"_s);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(theme::sheet(u"QFrame { background: @grey300; border: none; }"_s));
    column->addWidget(divider);
    column->addSpacing(16);
    column->addWidget(boldHeading(u"Mesures enregistrées :"_s, u"recordedHeadingLabel"_s, form));
    column->addSpacing(8);

    m_rows = new QWidget(form);
    m_rows->setObjectName(u"recordedMeasures"_s);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    column->addWidget(m_rows);
    column->addSpacing(16);

    m_notes = new QPlainTextEdit(form);
    m_notes->setObjectName(u"notesPlainTextEdit"_s);
    m_notes->setTabChangesFocus(true);
    const int lineHeight = QFontMetrics(m_notes->font()).lineSpacing();
    // Two lines of at least 20 px plus 12: a 17 px line spacing gives 2 × 20 + 12 = 52 px.
    m_notes->setFixedHeight(2 * std::max(lineHeight, 20) + 12);
    column->addWidget(new OutlinedField(u"Notes (optionnel)"_s, m_notes, form));
    column->addSpacing(20);

    m_save = form_page::SaveButton(form, u"Enregistrer"_s, colours::orange, u"addMeasurementProgressSpinner"_s,
                                   u"savePushButton"_s, icons::icon(icons::save, colours::white));
    m_save.addTo(column);
    form_page::pressedByReturn(form, m_save.button());
    column->addStretch(1);
    connect(m_save.button(), &QPushButton::clicked, this, [this] { save(); });

    // Values and notes are loaded before the first render, so chips and rows show them at once.
    initMeasurementData(measurement);
    renderMeasures();
}

QString AddMeasurementScreen::numberText(double value)
{
    // Plain notation (no exponent), as few digits as read back to the same number.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // The shortest form "42" becomes "42.0", while "42.5" stays as it is; a non-finite value gets
    // no suffix.
    if (!text.contains(u'.') && std::isfinite(value))
        text += u".0"_s;
    return text;
}

void AddMeasurementScreen::initMeasurementData(const std::optional<Measurement> &measurement)
{
    // Without a measurement m_measures stays empty, so save sends nothing until a value has been
    // entered.
    if (!measurement)
        return;
    // Each vocabulary measure gets one entry, in vocabulary order, with nothing where the
    // measurement has no readable value.
    m_measures.clear();
    for (const measure_vocabulary::Measure &measure : measure_vocabulary::measures()) {
        const OptionalText &text = measure_vocabulary::valueIn(*measurement, measure);
        m_measures.append({measure.key.toString(), measure_vocabulary::readMeasure(text.value_or(QString()))});
    }
    m_notes->setPlainText(measurement->notes.value_or(QString()));
}

std::optional<double> AddMeasurementScreen::valueOf(const QString &key) const
{
    // Linear search: a key absent from the list and a key holding nothing both give nullopt.
    for (const auto &[entryKey, value] : m_measures) {
        if (entryKey == key)
            return value;
    }
    return std::nullopt;
}

void AddMeasurementScreen::setValue(const QString &key, std::optional<double> value)
{
    // An existing key is updated in place and keeps its position; a new key goes to the end.
    for (auto &entry : m_measures) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_measures.append({key, value});
}

void AddMeasurementScreen::openValueDialog(const QString &key, const QString &fullLabel)
{
    const std::optional<double> current = valueOf(key);
    // The current number is shown in numberText form, so a whole value appears as "42.0".
    auto *dialog = new MeasureValueDialog(fullLabel, current ? numberText(*current) : QString(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A text that readMeasure turns into no number stores nothing for the key, which removes its
    // row and unchecks its chip. A blank text never arrives, because the dialog does not emit it.
    connect(dialog, &MeasureValueDialog::valueEntered, this, [this, key](const QString &text) {
        setValue(key, measure_vocabulary::readMeasure(text));
        renderMeasures();
    });
    WindowHold::whileShown(dialog);
    // open() shows the dialog window-modal and returns at once; the answer arrives only through
    // valueEntered, and WA_DeleteOnClose deletes the dialog when it is accepted or rejected.
    after_press::run(dialog, [dialog] { dialog->open(); });
}

void AddMeasurementScreen::renderMeasures()
{
    // Check state, check icon and style of every chip follow whether its key holds a value in
    // m_measures.
    for (QPushButton *chip : std::as_const(m_chips)) {
        const bool held = valueOf(chip->property("measureKey").toString()).has_value();
        chip->setChecked(held);
        chip->setIcon(held ? icons::icon(icons::check, colours::green) : QIcon());
        chip->setStyleSheet(held ? chipSelectedStyle : chipUnselectedStyle);
    }

    // takeAt(0) until nothing is left removes every previous row; each row's widget is deleted
    // along with its layout item before the rows are rebuilt.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto &vocabulary = measure_vocabulary::measures();
    bool any = false;
    // Rows follow m_measures order: first-entry order, or vocabulary order when the screen started
    // from a measurement. An entry holding nothing, or a key the vocabulary does not list, gets no
    // row.
    for (const auto &[key, value] : std::as_const(m_measures)) {
        if (!value)
            continue;
        const auto measure = std::find_if(vocabulary.begin(), vocabulary.end(),
                                          [&key = key](const measure_vocabulary::Measure &m) { return m.key == key; });
        if (measure == vocabulary.end())
            continue;
        any = true;
        const QString label = measure->fullLabel.toString();
        const QString shown = numberText(*value) + u" cm"_s;
        auto *row = new QPushButton(m_rows);
        row->setObjectName(u"measureRowPushButton"_s);
        row->setProperty("measureKey", key);
        row->setAccessibleName(label + u" "_s + shown);
        row->setCursor(Qt::PointingHandCursor);
        row->setFlat(true);
        row->setMinimumHeight(48);
        row->setStyleSheet(u"QPushButton { border: none; text-align: left; }"
                           " QPushButton:hover { background: rgba(0, 0, 0, 0.04); }"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(16);
        QLabel *ruler = icons::iconLabel(icons::straighten, colours::indigo, 22, row);
        auto *caption = new QLabel(label, row);
        caption->setObjectName(u"measureRowLabel"_s);
        auto *number = new QLabel(shown, row);
        number->setObjectName(u"measureRowValueLabel"_s);
        QFont numberFont = number->font();
        numberFont.setBold(true);
        number->setFont(numberFont);
        // The labels let mouse presses through to the row button, so a click anywhere on the row
        // opens the dialog.
        for (QLabel *part : {ruler, caption, number})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(ruler);
        line->addWidget(caption, 1);
        line->addWidget(number);
        m_rowsLayout->addWidget(row);
        connect(row, &QPushButton::clicked, this, [this, key = key, label] { openValueDialog(key, label); });
    }
    // With no row to show, the list shows a grey placeholder text instead.
    if (!any) {
        auto *empty = new QLabel(u"Aucune mesure enregistrée."_s, m_rows);
        empty->setObjectName(u"noMeasureLabel"_s);
        empty->setAlignment(Qt::AlignCenter);
        QPalette emptyPalette = empty->palette();
        emptyPalette.setColor(QPalette::WindowText, shades::grey600);
        empty->setPalette(emptyPalette);
        empty->setContentsMargins(0, 12, 0, 12);
        m_rowsLayout->addWidget(empty);
    }
}

void AddMeasurementScreen::setBusy(bool busy)
{
    m_save.setBusy(busy);
    m_saveAction->setEnabled(!busy);
}

void AddMeasurementScreen::save()
{
    // A first measurement in which no value was ever entered: nothing to send. One save at a time.
    if (m_measures.isEmpty() || isBusy())
        return;
    // Entries that all hold nothing still pass this check, and a measurement carrying only the ids
    // and notes is then sent.
    submitMeasures();
}

QCoro::Task<void> AddMeasurementScreen::submitMeasures()
{
    // setBusy(false) is handed to the outcome as its settle step; nothing else in this coroutine
    // leaves the busy state.
    Outcome outcome(this,
                    {.reload = {reloads::customers}, .silent = u"Mesures enregistrées avec succès"_s, .settle = [this] {
                         setBusy(false);
                     }});
    // What is sent is read now: values changed during the wait go with the next save.
    const Measures measures = m_measures;
    const QString notes = m_notes->toPlainText().trimmed();
    const int customerId = m_customerId;
    const int profileId = m_profileId;
    // Busy is set after the copies and before the first await, so a second press during this save
    // is refused by save's isBusy check.
    setBusy(true);

    const int atelierId = co_await base_service::getAtelierId();
    nlohmann::ordered_json body;
    // Both ids go as strings and the measures as numbers, in m_measures order, because
    // ordered_json keeps insertion order.
    body["atelier_id"] = std::to_string(atelierId);
    body["measurement_profile_id"] = std::to_string(profileId);
    for (const auto &[key, value] : measures) {
        if (value)
            body[key.toStdString()] = *value;
    }
    // Blank notes are sent as JSON null rather than as an empty string.
    body["notes"] = notes.isEmpty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(notes.toStdString());

    const ApiResponse<Measurement> response = co_await measurement_service::addMeasurement(customerId, body);
    co_await outcome.land(response);
}
