/*
 * Ties a request's answer to its landing: the constructor marks the sheet as sending and the
 * destructor clears that mark, while land runs the landing's steps, reloads and snack bar in a
 * fixed order. Steps go through run, which skips them once the sender is deleted; the reloads and
 * the snack bar run whether or not the sender is still there.
 */
#include "views/widgets/outcome.h"

#include "views/base/constants.h"
#include "views/widgets/bottom_sheet.h"

Outcome::Outcome(QObject *sender, Landing landing) : Outcome(sender, nullptr, std::move(landing)) { }

Outcome::Outcome(QObject *sender, BottomSheet *sheet, Landing landing)
    : m_sender(sender), m_sheet(sheet), m_landing(std::move(landing))
{
    if (m_sheet)
        m_sheet->setSending(true);
}

Outcome::~Outcome()
{
    if (m_sheet)
        m_sheet->setSending(false);
}

BottomSheet *Outcome::sheet() const
{
    return m_sheet;
}

void Outcome::run(const Step &step) const
{
    if (step && m_sender)
        step();
}

void Outcome::closeSheet()
{
    if (m_sheet)
        m_sheet->dismiss();
}

QCoro::Task<bool> Outcome::land(std::optional<QString> error, std::optional<QString> message)
{
    const Landing &landing = m_landing;
    if (error) {
        // On a failure the sheet stops sending before `settle` and `failed` run, so its entry can
        // be edited again.
        if (m_sheet)
            m_sheet->setSending(false);
        run(landing.settle);
        run(landing.failed);
        constants::simpleSnackBarMethod(*error, colours::red, landing.failureBackground);
        co_return false;
    }
    run(landing.accepted);
    if (landing.closeSheetFirst)
        closeSheet();
    for (const Reload &reload : std::as_const(landing.reload))
        reload();
    for (const Reload &reload : std::as_const(landing.reloadThenTell))
        co_await reload();
    run(landing.settle);
    run(landing.done);
    if (!landing.sheetStaysOpen)
        closeSheet();
    // The text is `told` when given, otherwise the server's message, otherwise `silent`.
    constants::simpleSnackBarMethod(landing.told.value_or(message.value_or(landing.silent)), landing.successText,
                                    landing.successBackground);
    co_return true;
}
