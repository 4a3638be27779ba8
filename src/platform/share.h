#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// Hands a file to the desktop's mail composer, with a subject and a text, for the user to send on.
namespace share {

struct Shared
{
    QString path;
    QString subject;
    QString text;
};

// Nothing when the desktop took the file; else the system's text saying why it could not. The window stays
// responsive while the desktop answers.
QCoro::Task<std::optional<QString>> shareFile(Shared shared);

using Sharer = std::function<std::optional<QString>(const Shared &shared)>;

// Tests put a recorder in place of the desktop (an empty sharer restores it).
void setForTests(Sharer sharer);

} // namespace share
