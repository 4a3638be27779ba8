#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Runs one of the desktop's helper programs (xdg-open, xdg-email) and waits for it to hand the job over.
namespace desktop_command {

// Runs `program` found in the PATH with `arguments`, each its own argument: never through a shell. Nothing when it
// ended with success; else the system's text: `missing` when there is no such program, what it wrote, or
// `failure` with its exit code in place of "%1" when it wrote nothing.
QCoro::Task<std::optional<QString>> run(QString program, QStringList arguments, QString missing, QString failure);

} // namespace desktop_command
