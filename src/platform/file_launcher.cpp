#include "platform/file_launcher.h"

#include "platform/desktop_command.h"

using namespace Qt::StringLiterals;

namespace file_launcher {
namespace {

Opener &replacement()
{
    static Opener opener;
    return opener;
}

// The desktop's launcher (xdg-open) with the file as its only argument: never through a shell.
QCoro::Task<std::optional<QString>> openOnDesktop(QString path)
{
    return desktop_command::run(
        u"xdg-open"_s, {path},
        u"Aucune application n'est disponible pour ouvrir ce fichier (xdg-open est introuvable)."_s,
        u"Le fichier n'a pas pu être ouvert (code %1)."_s);
}

} // namespace

QCoro::Task<std::optional<QString>> open(QString path)
{
    if (replacement())
        co_return replacement()(path);
    co_return co_await openOnDesktop(std::move(path));
}

void setForTests(Opener opener)
{
    replacement() = std::move(opener);
}

} // namespace file_launcher
