#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// Opens a file with the desktop's default application for its type.
namespace file_launcher {

// Nothing when the desktop took the file; else the system's text saying why it could not open it. The window stays
// responsive while the desktop answers.
QCoro::Task<std::optional<QString>> open(QString path);

using Opener = std::function<std::optional<QString>(const QString &path)>;

// Tests put a recorder in place of the desktop (an empty opener restores it).
void setForTests(Opener opener);

} // namespace file_launcher
