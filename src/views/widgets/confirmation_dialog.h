#pragma once

#include "views/widgets/pending_result.h"

#include <QColor>
#include <QCoroTask>
#include <QDialog>
#include <QString>

#include <optional>

class QPushButton;

// The yes/no question of a screen: "Oui" closes it with "oui", "Non" with "non"; Escape, its window's close
// button or a click outside it close it with no answer. While it is open the rest of the application takes no
// input, and its window's controls are out of reach for assistive technologies too. Callers act only on "oui".
class ConfirmationDialog final : public QDialog
{
    Q_OBJECT
public:
    struct Request
    {
        QString title;
        QString question;
        QColor noColour;
        QColor yesColour;
        QString noLabel = QStringLiteral("Non");
        QString yesLabel = QStringLiteral("Oui");
        QColor background = QColor(Qt::white);
        char16_t titleIcon = 0; // an icon-font glyph before the title, in `titleIconColour`; 0: none
        QColor titleIconColour = QColor();
        bool filledYes = false; // the yes button filled with `yesColour`, its text white
    };

    static inline const QString yes = QStringLiteral("oui");
    static inline const QString no = QStringLiteral("non");

    // Opens the dialog over the window of `context`, once the press that asked for it has returned, and waits for
    // its answer (none when `context` went away before it opened).
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, Request request);

    ConfirmationDialog(const Request &request, QWidget *parent = nullptr);
    ~ConfirmationDialog() override;

    // The dialog that is open now, if any: what a test answers.
    static ConfirmationDialog *current();

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }
    // "oui", "non", or nothing (still open, or closed without an answer).
    std::optional<QString> answer() const { return m_answer.value().value_or(std::nullopt); }
    PendingResult<std::optional<QString>> pendingAnswer() const { return m_answer; }

    void done(int code) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(std::optional<QString> answer);

    QPushButton *m_yes;
    QPushButton *m_no;
    PendingResult<std::optional<QString>> m_answer;
    bool m_filtering = false;
};
