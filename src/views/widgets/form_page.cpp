/*
 * Builds the widgets of the form pages and wires their behaviour. build() combines page_frame's
 * bar page and scroll area with readableColumn() and a vertical layout on the form.
 * labelledField() and passwordField() both start from field(): the first wraps the edit in an
 * OutlinedField, the second adds the eye button inside it. A SaveButton creates its button with
 * the spinner hidden; addTo() stacks them and setBusy() swaps them. pressedByReturn() attaches a
 * filter parented to the form, so the filter is deleted with the form.
 */
#include "views/widgets/form_page.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/labels.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/progress_spinner.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace form_page {

namespace {

// The Return of one form: the key comes here once the focused field has left it unused.
class ReturnPresses final : public QObject
{
public:
    // The filter is a child of the form, so it goes when the form goes; it watches only the form
    // itself.
    ReturnPresses(QWidget *form, QAbstractButton *button) : QObject(form), m_button(button)
    {
        form->installEventFilter(this);
    }

protected:
    // A key press reaches the form when the focused child left it unused and it travelled up to
    // the parent.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // m_button is a QPointer, so it turns null once the button is deleted; from then on every
        // key passes.
        if (event->type() != QEvent::KeyPress || !m_button)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is allowed, so keypad Enter counts; any other modifier, such as
        // Shift+Return, lets the key pass.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const QWidget *focused = QApplication::focusWidget();
        if (qobject_cast<const QAbstractButton *>(focused) && focused != m_button)
            return false;
        // Held down, the key repeats: one press only.
        if (!key->isAutoRepeat() && m_button->isVisible() && m_button->isEnabled())
            m_button->click();
        // Consumed even when nothing is clicked (a repeat, or a hidden or disabled button), so the
        // key goes no further up.
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
};

} // namespace

void pressedByReturn(QWidget *form, QAbstractButton *button)
{
    new ReturnPresses(form, button);
}

void centreTitle(const Page &page)
{
    page.bar->titleLabel()->setAlignment(Qt::AlignCenter);
    auto *balance = new QWidget(page.bar);
    balance->setFixedWidth(40);
    page.bar->addActionWidget(balance);
}

QWidget *readableColumn(QWidget *content, QWidget *parent)
{
    auto *row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // `content` becomes a child of `parent`, and the row is installed as `parent`'s layout.
    content->setParent(parent);
    content->setMaximumWidth(readableWidth);
    // The column takes the width up to readableWidth; what is left goes to both sides equally. (An alignment would
    // hold it to its size hint.)
    row->addStretch(1);
    // Stretch 1 : 1000 : 1 gives the content nearly all the room up to its maximum; in a 1000 px
    // wide parent it takes 720 px and each side 140.
    row->addWidget(content, 1000);
    row->addStretch(1);
    return content;
}

Page build(QWidget *page, const QString &title, const QString &name, QMargins margins)
{
    const page_frame::BarPage frame = page_frame::barPage(page, title, colours::white);
    AppBar *bar = frame.bar;

    // The form goes inside the scroll area's widget, centred there by readableColumn().
    QScrollArea *scroll = page_frame::scrollArea(name + u"ScrollArea"_s, name + u"Content"_s, page);
    auto *form = new QWidget();
    form->setObjectName(name + u"Form"_s);
    readableColumn(form, scroll->widget());
    frame.column->addWidget(scroll, 1);

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(margins);
    // Spacing 0: the gaps between fields are left to what the caller adds to the column.
    column->setSpacing(0);
    return {bar, scroll, form, column};
}

void Field::setError(const std::optional<QString> &text) const
{
    // With no value, the text and the accessible description are both cleared and the label is
    // hidden; an empty string that is present still shows the label.
    error->setText(text.value_or(QString()));
    error->setVisible(text.has_value());
    edit->setAccessibleDescription(text.value_or(QString()));
}

void Field::addTo(QVBoxLayout *column) const
{
    // The box holds the edit, so adding the box adds the edit with it.
    column->addWidget(box ? static_cast<QWidget *>(box) : edit);
    column->addWidget(error);
}

void Field::setVisible(bool visible) const
{
    (box ? static_cast<QWidget *>(box) : edit)->setVisible(visible);
    // The error comes back only when it has text, so a field shown again shows only an error that
    // is still set.
    error->setVisible(visible && !error->text().isEmpty());
}

Field field(QWidget *parent, const QString &hint, const QString &name)
{
    Field field;
    field.edit = new QLineEdit(parent);
    field.edit->setObjectName(name + u"LineEdit"_s);
    theme::setRole(field.edit, theme::Role::Filled);
    field.edit->setPlaceholderText(hint);
    // The accessible name stays on even after typing hides the placeholder.
    field.edit->setAccessibleName(hint);

    field.error = new QLabel(parent);
    field.error->setWordWrap(true);
    field.error->setObjectName(name + u"ErrorLabel"_s);
    field.error->setTextFormat(Qt::PlainText);
    field.error->setContentsMargins(12, 4, 12, 0);
    QFont font = field.error->font();
    font.setPixelSize(12);
    field.error->setFont(font);
    QPalette palette = field.error->palette();
    // A QLabel draws its text in WindowText.
    palette.setColor(QPalette::WindowText, colours::error);
    field.error->setPalette(palette);
    // Hidden until setError() gives it a text.
    field.error->hide();
    return field;
}

Field labelledField(QWidget *parent, const QString &label, const QString &name, OutlinedField::Look look, int radius)
{
    Field made = field(parent, label, name);
    // The label of the OutlinedField shows `label`, so a placeholder would say it twice; the
    // accessible name set by field() stays.
    made.edit->setPlaceholderText(QString());
    made.box = new OutlinedField(label, made.edit, parent, look, radius);
    made.box->setObjectName(name + u"OutlinedField"_s);
    return made;
}

Field passwordField(QWidget *parent, const QString &hint, const QString &name, const QString &eyeObjectName,
                    const QString &eyeName)
{
    Field made = field(parent, hint, name);
    QLineEdit *edit = made.edit;
    // Keeps the typed text clear of the eye button at the right.
    edit->setTextMargins(0, 0, 40, 0);
    edit->setEchoMode(QLineEdit::Password);

    auto *eye = new QToolButton(edit);
    eye->setObjectName(eyeObjectName);
    theme::setRole(eye, theme::Role::Icon);
    eye->setCheckable(true);
    eye->setToolTip(eyeName);
    eye->setAccessibleName(eyeName);
    eye->setIconSize(QSize(24, 24));
    eye->setCursor(Qt::PointingHandCursor);
    eye->setIcon(icons::icon(icons::visibilityOff, colours::onSurfaceVariant));
    // A layout on the edit itself holds the eye at the right, centred vertically.
    auto *inField = new QHBoxLayout(edit);
    inField->setContentsMargins(0, 0, 6, 0);
    inField->addStretch(1);
    inField->addWidget(eye, 0, Qt::AlignVCenter);
    QObject::connect(eye, &QToolButton::toggled, edit, [edit, eye](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(icons::icon(shown ? icons::visibility : icons::visibilityOff, colours::onSurfaceVariant));
    });
    made.eye = eye;
    return made;
}

SaveButton::SaveButton(QWidget *parent, const QString &text, const QColor &spinnerColour, const QString &spinnerName,
                       const QString &buttonName, const QIcon &icon)
{
    m_button = new QPushButton(icon, text, parent);
    m_button->setObjectName(buttonName);
    theme::setRole(m_button, theme::Role::Primary);
    m_button->setAccessibleName(text);
    // The icon size is set only when there is an icon, so a plain button keeps its style's size.
    if (!icon.isNull())
        m_button->setIconSize(QSize(24, 24));
    m_button->setFixedHeight(50);
    m_button->setCursor(Qt::PointingHandCursor);
    // The spinner is a sibling of the button, hidden until setBusy(true).
    m_spinner = new ProgressSpinner(spinnerColour, parent);
    m_spinner->setObjectName(spinnerName);
    m_spinner->hide();
}

QComboBox *choices(QWidget *parent, const QString &label, const QStringList &items, const QString &name,
                   QVBoxLayout *column)
{
    QLabel *caption = labels::text(label, 12, QFont::Normal, shades::grey700, parent, name + u"Label"_s);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name + u"ComboBox"_s);
    combo->addItems(items);
    combo->setMinimumHeight(44);
    // The caption's buddy is the drop-down, so the caption names it for assistive technologies.
    caption->setBuddy(combo);
    column->addWidget(caption);
    column->addWidget(combo);
    return combo;
}

void SaveButton::addTo(QVBoxLayout *column) const
{
    column->addWidget(m_button);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
}

void SaveButton::setBusy(bool busy)
{
    m_busy = busy;
    // Read before hiding, because hiding the focused button moves the focus away.
    const bool hadFocus = m_button->hasFocus();
    m_button->setVisible(!busy);
    m_spinner->setVisible(busy);
    if (!busy && hadFocus)
        m_button->setFocus();
}

} // namespace form_page
