#include "platform/file_launcher.h"

#include "services/signal_awaiter.h"

#include <QProcess>
#include <QStandardPaths>

#include <memory>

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
    const QString launcher = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (launcher.isEmpty())
        co_return u"Aucune application n'est disponible pour ouvrir ce fichier (xdg-open est introuvable)."_s;
    auto process = std::make_unique<QProcess>();
    process->setProgram(launcher);
    process->setArguments({path});
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start();
    if (!process->waitForStarted(5000))
        co_return process->errorString();
    // xdg-open ends once it handed the file over; the application it started is not its child.
    co_await nextEmission(process.get(), &QProcess::finished);
    if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
        co_return std::nullopt;
    const QString output = QString::fromLocal8Bit(process->readAll()).trimmed();
    co_return output.isEmpty() ? u"Le fichier n'a pas pu être ouvert (code %1)."_s.arg(process->exitCode()) : output;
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
