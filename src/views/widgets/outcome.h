#pragma once

#include "models/api_response.h"
#include "views/base/theme.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class BottomSheet;

// The answer to a request that changes data belongs to the application, not to the screen that sent it: the server
// has applied the change (or refused it) whether or not that screen is still there, so the answer is told and the
// lists it changed are reloaded in every case. Only what touches the sender's own widgets waits for the sender.
//
//     Outcome outcome(this, sheet, {.reload = {reloads::customers}, .settle = [this] { setBusy(false); }});
//     const ApiResponse<Customer> response = co_await customer_service::updateCustomer(...);
//     co_await outcome.land(response);
//
// The landing is told before the request, not inside the awaited expression: this compiler destroys a lambda made
// there twice.
class Outcome final
{
public:
    // A list holder's reload.
    using Reload = std::function<QCoro::Task<void>()>;
    using Step = std::function<void()>;

    struct Landing
    {
        // Reloads a success starts, in this order, without waiting for them.
        QList<Reload> reload{};
        // Reloads a success waits for, one after the other, before it is told.
        QList<Reload> reloadThenTell{};
        // The text told on a success: the server's message unless `told` is given; `silent` when it has none.
        std::optional<QString> told{};
        QString silent = QStringLiteral("null");
        QColor successText = colours::green;
        QColor successBackground = colours::black;
        QColor failureBackground = colours::black; // the failure is told in red on it
        // The sender's own part, run only while the sender is there. `settle` on either answer once it is handled
        // (on a failure before it is told, on a success after the reloads it waits for); `failed` on a failure after
        // `settle`; `accepted` on a success at once; `done` on a success after `settle`.
        Step settle{};
        Step failed{};
        Step accepted{};
        Step done{};
        // The sending sheet closes at once on a success, instead of after `done`; or it stays open for another entry.
        bool closeSheetFirst = false;
        bool sheetStaysOpen = false;
    };

    // `sender` is the screen, or the part of one, that sends the request now; `sheet` the sheet it is sent from, if
    // any: closed by the user meanwhile, that sheet is only set aside (its screen can show it again, still busy, or
    // after a failure with what was typed), and a success closes it and no other.
    Outcome(QObject *sender, Landing landing);
    Outcome(QObject *sender, BottomSheet *sheet, Landing landing);
    ~Outcome();
    Outcome(const Outcome &) = delete;
    Outcome &operator=(const Outcome &) = delete;

    // Tells the answer and, on a success, reloads as the landing says. Gives whether the request succeeded.
    template<typename T>
    QCoro::Task<bool> land(const ApiResponse<T> &response)
    {
        return land(response.error, response.message);
    }
    QCoro::Task<bool> land(std::optional<QString> error, std::optional<QString> message);

    // Whether the sender is still there.
    bool senderThere() const { return !m_sender.isNull(); }
    BottomSheet *sheet() const;

private:
    void run(const Step &step) const;
    void closeSheet();

    QPointer<QObject> m_sender;
    QPointer<BottomSheet> m_sheet;
    Landing m_landing;
};
