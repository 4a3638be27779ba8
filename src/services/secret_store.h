/*
 * Abstract interface whose reads, writes and removals run as coroutines, each reporting one of
 * three outcomes.
 */
#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The operating system's protected storage for the user's secrets.
class SecretStore
{
public:
    enum class Outcome { Done, NotFound, Unavailable };
    struct ReadResult
    {
        // A default-built result reads as not found with an empty value.
        Outcome outcome = Outcome::NotFound;
        QString value;
    };

    virtual ~SecretStore() = default;
    virtual QCoro::Task<ReadResult> read(QString key) = 0;
    virtual QCoro::Task<Outcome> write(QString key, QString value) = 0;
    virtual QCoro::Task<Outcome> remove(QString key) = 0;
};
