/*
 * Asks a yes/no question whose answer arrives through a PendingResult: ask() waits for the
 * triggering press to return, builds the dialog over the context's window and awaits that result.
 * While shown, the dialog filters every application event, swallowing input for other windows and
 * treating a press there as a dismissal. finish() is the one exit that records the answer, closes
 * the dialog and schedules its deletion. One shared pointer tracks the shown dialog for current();
 * showEvent sets it, and hideEvent clears it only if it still names this dialog.
 */
#include "views/widgets/confirmation_dialog.h"

#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/widgets/after_press.h"
#include "views/widgets/window_hold.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A function-local static that every caller shares; the QPointer empties itself when the dialog is
// deleted.
QPointer<ConfirmationDialog> &openDialog()
{
    static QPointer<ConfirmationDialog> dialog;
    return dialog;
}

QPushButton *textButton(const QString &label, const QColor &colour, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    theme::setRole(button, theme::Role::Text);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
    QFont font = button->font();
    font.setWeight(QFont::Medium);
    button->setFont(font);
    return button;
}

// The event types the barrier treats as user input; paint, focus, timer and other events still
// reach the rest of the application.
bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

ConfirmationDialog::ConfirmationDialog(const Request &request, QWidget *parent)
    : QDialog(parent), m_yes(textButton(request.yesLabel, request.yesColour, this)),
      m_no(textButton(request.noLabel, request.noColour, this))
{
    setObjectName(u"confirmationDialog"_s);
    setWindowTitle(request.title);
    setAccessibleName(request.title);
    setAccessibleDescription(request.question);
    setMinimumWidth(320);
    WindowHold::whileShown(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, request.background);
    setPalette(palette);
    setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    auto *title = new QLabel(request.title, this);
    title->setObjectName(u"confirmationTitleLabel"_s);
    title->setAlignment(Qt::AlignCenter);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setPixelSize(24);
    title->setFont(titleFont);
    if (request.titleIcon) {
        auto *titleRow = new QHBoxLayout();
        titleRow->setSpacing(10);
        titleRow->addStretch(1);
        QLabel *icon = icons::iconLabel(request.titleIcon, request.titleIconColour, 26, this);
        icon->setObjectName(u"confirmationIconLabel"_s);
        titleRow->addWidget(icon);
        titleRow->addWidget(title);
        titleRow->addStretch(1);
        column->addLayout(titleRow);
    } else {
        column->addWidget(title);
    }

    auto *question = new QLabel(request.question, this);
    question->setObjectName(u"confirmationQuestionLabel"_s);
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    question->setTextFormat(Qt::PlainText);
    column->addWidget(question);

    m_no->setObjectName(u"noPushButton"_s);
    m_yes->setObjectName(u"yesPushButton"_s);
    if (request.filledYes) {
        theme::setRole(m_yes, theme::Role::None);
        // The theme role is cleared first so the style sheet alone decides the look; the focus
        // border is the yes colour darkened, so focus stays visible on the filled button.
        m_yes->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                             " padding: 8px 16px; font-weight: 600; }"
                             " QPushButton:focus { border: 2px solid %2; }"_s.arg(
                                 request.yesColour.name(), request.yesColour.darker(160).name()));
    }
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_no);
    buttons->addWidget(m_yes);
    column->addLayout(buttons);

    connect(m_yes, &QPushButton::clicked, this, [this] { finish(yes); });
    connect(m_no, &QPushButton::clicked, this, [this] { finish(no); });
}

ConfirmationDialog::~ConfirmationDialog()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
    // Completes the answer with nothing when the dialog is destroyed before finish(), so an
    // awaiting ask() is released.
    m_answer.complete(std::optional<QString>());
}

QCoro::Task<std::optional<QString>> ConfirmationDialog::ask(QWidget *context, Request request)
{
    QPointer<QWidget> asking(context);
    co_await after_press::returned();
    // `context` was given but was deleted while the press returned, so no dialog opens; a null
    // context opens one without a parent.
    if (context && !asking)
        co_return std::nullopt;
    auto *dialog = new ConfirmationDialog(request, context ? context->window() : nullptr);
    PendingResult<std::optional<QString>> answer = dialog->pendingAnswer();
    dialog->show();
    std::optional<std::optional<QString>> result = co_await answer;
    // Flattens the awaited result and the answer inside it: no value at either level gives
    // nullopt.
    co_return result.value_or(std::nullopt);
}

ConfirmationDialog *ConfirmationDialog::current()
{
    return openDialog();
}

void ConfirmationDialog::finish(std::optional<QString> answer)
{
    // Only "oui" counts as accepted; QDialog::done is called directly, not the override, so done()
    // does not loop back here.
    const bool accepted = answer == yes;
    m_answer.complete(std::move(answer));
    QDialog::done(accepted ? Accepted : Rejected);
    deleteLater();
}

void ConfirmationDialog::done(int code)
{
    // Escape and the window's close button end here: no answer.
    if (!m_answer.isDone()) {
        finish(std::nullopt);
        return;
    }
    QDialog::done(code);
}

void ConfirmationDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    openDialog() = this;
    // Guarded so repeated shows install the application filter only once; the flag also lets
    // hideEvent and the destructor remove it only when it is installed.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    // Focus starts on the no button, so a stray Space press does not confirm.
    m_no->setFocus(Qt::OtherFocusReason);
}

void ConfirmationDialog::hideEvent(QHideEvent *event)
{
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    // Cleared only when it still names this dialog, so hiding an older dialog does not forget a
    // newer one.
    if (openDialog() == this)
        openDialog().clear();
    QDialog::hideEvent(event);
}

bool ConfirmationDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The rest of the application is behind a barrier: input meant for it is swallowed, and a press on it
    // dismisses the dialog.
    if (!isInputEvent(event->type()))
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // Non-widget targets and anything inside the dialog's own window pass through untouched.
    if (!target || target->window() == this)
        return false;
    // Only the start of a press dismisses; releases, moves and keys meant for other windows are
    // swallowed without closing.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)
        finish(std::nullopt);
    return true;
}
