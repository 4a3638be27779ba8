/*
 * Sends a file to the desktop mail composer, unless tests have set a replacement sharer, which is
 * then called in its place. The result is no value on success, or the error text.
 */
#include "platform/share.h"

#include "platform/desktop_command.h"

using namespace Qt::StringLiterals;

namespace share {
namespace {

Sharer &replacement()
{
    // A function-local static, so the replacement exists on first use whatever the order of static
    // initialisation.
    static Sharer sharer;
    return sharer;
}

// The desktop's mail composer (xdg-email), every value its own argument: never through a shell.
QCoro::Task<std::optional<QString>> shareOnDesktop(const Shared &shared)
{
    return desktop_command::run(u"xdg-email"_s,
                                {u"--subject"_s, shared.subject, u"--body"_s, shared.text, u"--attach"_s, shared.path},
                                u"Aucune application de messagerie n'est disponible (xdg-email est introuvable)."_s,
                                u"Le fichier n'a pas pu être partagé (code %1)."_s);
}

} // namespace

QCoro::Task<std::optional<QString>> shareFile(Shared shared)
{
    if (replacement())
        co_return replacement()(shared);
    co_return co_await shareOnDesktop(shared);
}

void setForTests(Sharer sharer)
{
    replacement() = std::move(sharer);
}

} // namespace share
