#pragma once

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QLocale>

#include <functional>

class QCalendarWidget;
class QPushButton;

// The pickers of a day and of a range of days: a window-modal dialog over the window of its context, with one
// calendar (a day) or two ("Du", "Au"), within the selectable days given. Confirming hands the choice to the
// callback; dismissing it changes nothing. A picker opens once the press that asked for it has returned, and what lies
// under it is out of reach while it is open.
class DayPickerDialog final : public QDialog
{
    Q_OBJECT
public:
    // The calendars' language (with its first day of the week) and, when valid, the colour of the chosen day.
    struct Look
    {
        QLocale locale;
        QColor accent;
    };

    static void pickDay(QWidget *context, QDate initial, QDate first, QDate last, std::function<void(QDate)> chosen,
                        const Look &look = {});
    static void pickRange(QWidget *context, QDate start, QDate end, QDate first, QDate last,
                          std::function<void(QDate, QDate)> chosen);

    // The picker open now, if any: what a test answers.
    static DayPickerDialog *current();

    bool isRange() const { return m_end != nullptr; }
    QCalendarWidget *startCalendar() const { return m_start; }
    QCalendarWidget *endCalendar() const { return m_end; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

    ~DayPickerDialog() override;

private:
    DayPickerDialog(QWidget *parent, bool range, QDate first, QDate last, const Look &look);

    QCalendarWidget *m_start;
    QCalendarWidget *m_end = nullptr;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
};
