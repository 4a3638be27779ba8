#pragma once

#include <QColor>
#include <QIcon>
#include <QMargins>
#include <QString>
#include <QStringList>

#include <optional>

#include "views/widgets/outlined_field.h"

class AppBar;
class QAbstractButton;
class QComboBox;
class ProgressSpinner;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The pieces the form pages are built of: a white page under an app bar with its back arrow, a scrolling form whose
// column keeps a readable width on a wide window, filled fields with their error texts, and the save button at the
// bottom that a spinner replaces while the save runs.
namespace form_page {

// The widest a form's column grows; on a wider window it stays centred.
inline constexpr int readableWidth = 720;

struct Page
{
    AppBar *bar;
    QScrollArea *scroll; // named `<name>ScrollArea`
    QWidget *form; // the column's widget, named `<name>Form`: the parent of the fields
    QVBoxLayout *column; // the fields, top to bottom, inside `margins`
};

// Paints `page` white and lays out the bar titled `title` (with the back arrow) over the scrolling form.
Page build(QWidget *page, const QString &title, const QString &name, QMargins margins = QMargins(20, 16, 20, 24));

// Centres the bar's title: a blank as wide as the back arrow balances it on the right.
void centreTitle(const Page &page);

// Lets `content` grow to readableWidth at most and keeps it centred in `parent`'s width: the form column of a page
// that is not built by build() (the sign-in form).
QWidget *readableColumn(QWidget *content, QWidget *parent);

// A filled line edit (objectName `<name>LineEdit`, accessible name `hint`) with the red text under it that says
// what is wrong (`<name>ErrorLabel`, hidden while there is nothing to say).
struct Field
{
    QLineEdit *edit = nullptr;
    QLabel *error = nullptr;
    QToolButton *eye = nullptr; // a password field's button that shows or hides what is typed
    OutlinedField *box = nullptr; // the box of a labelled field, holding `edit` under its label

    // Shows `error` under the field (and gives it to assistive technologies), or hides the text.
    void setError(const std::optional<QString> &error) const;
    // Adds the field (its box, when it has one) and its error text to `column`.
    void addTo(QVBoxLayout *column) const;
    // Shows or hides the field with its box, and its error text.
    void setVisible(bool visible) const;
};
Field field(QWidget *parent, const QString &hint, const QString &name);

// The same with a label that stays above what is typed, in an OutlinedField of `look` with corners of `radius`.
Field labelledField(QWidget *parent, const QString &label, const QString &name,
                    OutlinedField::Look look = OutlinedField::Look::Filled, int radius = 12);

// The same for a password, hidden as it is typed, with the eye button inside the field at its right (objectName
// `eyeObjectName`, named `eyeName` for assistive technologies) that shows or hides it; its checked state is "shown"
// and the field follows its toggles, so that its accessible "Toggle" works as a click does.
Field passwordField(QWidget *parent, const QString &hint, const QString &name, const QString &eyeObjectName,
                    const QString &eyeName);

// A drop-down of `items` (objectName `<name>ComboBox`) under its small grey caption `label` (`<name>Label`), the
// caption being its buddy so that assistive technologies find it by that label; both added to `column`.
QComboBox *choices(QWidget *parent, const QString &label, const QStringList &items, const QString &name,
                   QVBoxLayout *column);

// Return (or Enter) typed in `form` presses `button`, its main button, as a dialog's default button is pressed: from a
// line edit, a drop-down or any other field that leaves the key unused, while the button is shown and enabled (not
// while a spinner stands in its place). A multi-line field keeps the key for its new lines, and a focused button
// other than `button` is left to its own keys.
void pressedByReturn(QWidget *form, QAbstractButton *button);

// The page's main button (the primary look, 50 units high, named `buttonName`) and the spinner in `spinnerColour`
// (named `spinnerName`) that stands in its place while the save runs.
class SaveButton
{
public:
    SaveButton() = default;
    SaveButton(QWidget *parent, const QString &text, const QColor &spinnerColour, const QString &spinnerName,
               const QString &buttonName = QStringLiteral("savePushButton"), const QIcon &icon = QIcon());

    QPushButton *button() const { return m_button; }
    ProgressSpinner *spinner() const { return m_spinner; }
    void addTo(QVBoxLayout *column) const;

    // Swaps the button and the spinner; the focus comes back to the button when it was there.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    QPushButton *m_button = nullptr;
    ProgressSpinner *m_spinner = nullptr;
    bool m_busy = false;
};

} // namespace form_page
