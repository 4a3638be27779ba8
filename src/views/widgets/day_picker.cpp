/*
 * Builds the day and range pickers. pickDay() and pickRange() wait through after_press, then
 * create a window-modal DayPickerDialog over the context's window, preselect the given days and
 * call back on acceptance only if the context still exists. The dialog deletes itself when it
 * closes, and a shared pointer set at construction lets current() report it while it is visible.
 * In range mode the two calendars' selectionChanged handlers keep the end on or after the start.
 */
#include "views/widgets/day_picker.h"

#include "views/base/theme.h"
#include "views/widgets/after_press.h"
#include "views/widgets/window_hold.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Points at the most recently constructed picker; the QPointer empties itself once that dialog is
// deleted.
QPointer<DayPickerDialog> openPicker;

QCalendarWidget *calendar(QDate first, QDate last, const QString &objectName, const QString &name,
                          const DayPickerDialog::Look &look)
{
    // Made without a parent: the layout it joins reparents it into the dialog.
    auto *widget = new QCalendarWidget();
    widget->setObjectName(objectName);
    widget->setAccessibleName(name);
    // Before any day is chosen: a later change of the week's first day moves the grid under the keyboard's cell,
    // which then stands on another day than the one chosen.
    widget->setLocale(look.locale);
    widget->setFirstDayOfWeek(look.locale.firstDayOfWeek());
    if (look.accent.isValid())
        widget->setStyleSheet(
            u"QCalendarWidget QAbstractItemView { selection-background-color: %1; }"_s.arg(look.accent.name()));
    widget->setDateRange(first, last);
    // Grid lines and week numbers are hidden, so only the days show.
    widget->setGridVisible(false);
    widget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    return widget;
}

} // namespace

DayPickerDialog::DayPickerDialog(QWidget *parent, bool range, QDate first, QDate last, const Look &look)
    : QDialog(parent ? parent->window() : nullptr),
      m_start(calendar(first, last, range ? u"startCalendarWidget"_s : u"dayCalendarWidget"_s,
                       range ? u"Du"_s : u"Date"_s, look)),
      m_confirm(new QPushButton(u"OK"_s)), m_cancel(new QPushButton(u"Annuler"_s))
{
    setObjectName(range ? u"dateRangePickerDialog"_s : u"datePickerDialog"_s);
    setWindowTitle(range ? u"Choisir une période"_s : u"Choisir une date"_s);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    WindowHold::whileShown(this);
    auto *column = new QVBoxLayout(this);
    if (range) {
        m_end = calendar(first, last, u"endCalendarWidget"_s, u"Au"_s, look);
        auto *calendars = new QHBoxLayout();
        for (auto [label, widget] : {std::pair{u"Du"_s, m_start}, std::pair{u"Au"_s, m_end}}) {
            auto *part = new QVBoxLayout();
            auto *caption = new QLabel(label);
            caption->setBuddy(widget);
            part->addWidget(caption);
            part->addWidget(widget);
            calendars->addLayout(part);
        }
        column->addLayout(calendars);
        // The last day never comes before the first.
        connect(m_start, &QCalendarWidget::selectionChanged, this, [this] {
            // With 5 to 8 March chosen, picking 10 March as the start moves the end to 10 March
            // too; the second handler mirrors this, pulling the start back when the end goes
            // before it.
            if (m_end->selectedDate() < m_start->selectedDate())
                m_end->setSelectedDate(m_start->selectedDate());
        });
        connect(m_end, &QCalendarWidget::selectionChanged, this, [this] {
            if (m_end->selectedDate() < m_start->selectedDate())
                m_start->setSelectedDate(m_end->selectedDate());
        });
    } else {
        column->addWidget(m_start);
    }
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_cancel->setObjectName(u"cancelPickerPushButton"_s);
    m_cancel->setAccessibleName(u"Annuler"_s);
    theme::setRole(m_cancel, theme::Role::Text);
    m_confirm->setObjectName(u"confirmPickerPushButton"_s);
    m_confirm->setAccessibleName(u"OK"_s);
    theme::setRole(m_confirm, theme::Role::Primary);
    // The default button, so Enter in the dialog confirms the selection.
    m_confirm->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    // Recorded for current(), which also requires the dialog to be visible, so a picker
    // constructed but not yet shown is not reported.
    openPicker = this;
}

DayPickerDialog::~DayPickerDialog() = default;

DayPickerDialog *DayPickerDialog::current()
{
    return openPicker && openPicker->isVisible() ? openPicker.data() : nullptr;
}

void DayPickerDialog::pickDay(QWidget *context, QDate initial, QDate first, QDate last,
                              std::function<void(QDate)> chosen, const Look &look)
{
    // Runs once the press has returned; `context` may be gone by acceptance, so the callback
    // checks it again through `guard`.
    after_press::run(context, [context, initial, first, last, chosen = std::move(chosen), look] {
        auto *dialog = new DayPickerDialog(context, false, first, last, look);
        dialog->m_start->setSelectedDate(initial);
        QPointer<QWidget> guard(context);
        connect(dialog, &QDialog::accepted, dialog, [dialog, guard, chosen] {
            if (guard)
                chosen(dialog->m_start->selectedDate());
        });
        // open() shows the dialog window-modal and returns at once; with WA_DeleteOnClose, closing
        // through either button deletes it.
        dialog->open();
    });
}

void DayPickerDialog::pickRange(QWidget *context, QDate start, QDate end, QDate first, QDate last,
                                std::function<void(QDate, QDate)> chosen)
{
    after_press::run(context, [context, start, end, first, last, chosen = std::move(chosen)] {
        // An empty Look: the default locale and an invalid accent, so no style sheet is set on the
        // calendars.
        auto *dialog = new DayPickerDialog(context, true, first, last, {});
        dialog->m_start->setSelectedDate(start);
        // The start is set before the end; if `end` comes before `start`, the end calendar's
        // handler pulls the start back to it.
        dialog->m_end->setSelectedDate(end);
        QPointer<QWidget> guard(context);
        connect(dialog, &QDialog::accepted, dialog, [dialog, guard, chosen] {
            if (guard)
                chosen(dialog->m_start->selectedDate(), dialog->m_end->selectedDate());
        });
        dialog->open();
    });
}
