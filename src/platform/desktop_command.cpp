/*
 * Launches a desktop helper program found by full path and awaits its end through the finished
 * signal. It turns that end into nothing on success, or into a message built from its output or
 * exit code.
 */
#include "platform/desktop_command.h"

#include "services/signal_awaiter.h"

#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace desktop_command {

QCoro::Task<std::optional<QString>> run(QString program, QStringList arguments, QString missing, QString failure)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        co_return missing;
    auto process = std::make_unique<QProcess>();
    process->setProgram(path);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start();
    // This blocks the calling thread for at most 5000 ms until the process starts; a start failure
    // returns Qt's error text.
    if (!process->waitForStarted(5000))
        co_return process->errorString();
    // The helper ends once it handed the job over; the application it started is not its child.
    co_await nextEmission(process.get(), &QProcess::finished);
    // Success needs both a normal exit and exit code 0; a crash or exit code 3 goes on to the
    // message.
    if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
        co_return std::nullopt;
    const QString output = QString::fromLocal8Bit(process->readAll()).trimmed();
    // The output is stdout and stderr merged, then trimmed. When there is none, exit code 3 gives
    // failure with "3" in place of %1.
    co_return output.isEmpty() ? failure.arg(process->exitCode()) : output;
}

} // namespace desktop_command
