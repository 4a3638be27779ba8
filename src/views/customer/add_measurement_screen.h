#pragma once

#include "models/measurement.h"
#include "views/widgets/form_page.h"

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The value of one measure, asked for over the measurement entry: "Annuler" changes nothing; "Enregistrer" hands
// back the typed text when it is not blank.
class MeasureValueDialog final : public QDialog
{
    Q_OBJECT
public:
    MeasureValueDialog(const QString &fullLabel, const QString &current, QWidget *parent = nullptr);

    QLineEdit *valueEdit() const { return m_value; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

Q_SIGNALS:
    // The typed text, trimmed; never empty.
    void valueEntered(const QString &text);

private:
    QLineEdit *m_value;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

// Records a new set of body measures for one measurement profile of a customer, pushed from the customer file. It
// starts from the profile's latest measurement when there is one; every save sends a new measurement, and the
// screen stays open with its values.
class AddMeasurementScreen final : public QWidget
{
    Q_OBJECT
public:
    AddMeasurementScreen(std::optional<Measurement> measurement, int customerId, int profileId,
                         QWidget *parent = nullptr);

    // The measures entered, in the order of their first entry (the vocabulary's order when the screen started
    // from a measurement), each with its number or nothing.
    using Measures = QList<std::pair<QString, std::optional<double>>>;
    const Measures &measures() const { return m_measures; }
    bool isBusy() const { return m_save.isBusy(); }
    int customerId() const { return m_customerId; }
    int profileId() const { return m_profileId; }

    // A number as the screen shows it: its shortest decimal text, a whole number with ".0" (42.0).
    static QString numberText(double value);

private:
    void initMeasurementData(const std::optional<Measurement> &measurement);
    std::optional<double> valueOf(const QString &key) const;
    void setValue(const QString &key, std::optional<double> value);
    void openValueDialog(const QString &key, const QString &fullLabel);
    void renderMeasures();
    // The button and the app-bar icon: the spinner and an inactive icon while a save runs.
    void setBusy(bool busy);
    void save();
    QCoro::Task<void> submitMeasures();

    int m_customerId;
    int m_profileId;
    Measures m_measures;
    QList<QPushButton *> m_chips;
    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
    QPlainTextEdit *m_notes;
    form_page::SaveButton m_save;
    QToolButton *m_saveAction;
};
