#pragma once

// What the business operations' tests share: one way to run an operation against a scripted answer and compare
// its envelope, and readers of the request that went out.

#include "fake_backend.h"
#include "models/api_response.h"
#include "services/base_service.h"
#include "test_support.h"

#include <QMap>
#include <QtTest>

#include <functional>
#include <optional>
#include <type_traits>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace servicetest {

inline fakebackend::ScriptedReply jsonReply(int status, const QByteArray &body, int delayMs = 0)
{
    return {status, {{"Content-Type", "application/json"}}, body, delayMs};
}

// What a status-table test compares of an envelope.
struct Outcome
{
    std::optional<QString> error;
    std::optional<QString> message;
    bool hasData = false;
};

template<typename T>
Outcome outcomeOf(const ApiResponse<T> &response)
{
    return {response.error, response.message, response.data.has_value() && !std::is_same_v<T, std::monostate>};
}

// One operation of a family: its route and a call with fixed arguments.
struct Call
{
    QByteArray method;
    QString path;
    std::function<Outcome()> run;
};

template<typename T>
std::function<Outcome()> runs(std::function<QCoro::Task<ApiResponse<T>>()> start)
{
    return [start] { return outcomeOf(testsupport::await(start())); };
}

// Columns of a status-table test: "operation", "status", "body", "error", "message", "hasData".
inline void statusColumns()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<QString>>("error");
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<bool>("hasData");
}

inline const std::optional<QString> none;

inline void failureRow(const QString &operation, int status, const QByteArray &body, const QString &error)
{
    QTest::addRow("%s %d %s", qPrintable(operation), status, body.left(40).constData())
        << operation << status << body << std::optional(error) << none << false;
}

inline void successRow(const QString &operation, const QByteArray &body, const std::optional<QString> &message,
                       bool hasData, int status = 200)
{
    QTest::addRow("%s %d %s", qPrintable(operation), status, body.left(40).constData())
        << operation << status << body << none << message << hasData;
}

// Signs in with a real token of the fake back-end, the workshop id being 4.
inline void signIn(testsupport::Backend &backend)
{
    backend->addAccount(QStringLiteral("awa"), QStringLiteral("secret"));
    backend.signInAs(QStringLiteral("awa"), 4);
}

// Runs the current row against the family's calls: one request on the operation's route, answered by the row.
inline void checkStatusRow(const QMap<QString, Call> &calls)
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QVERIFY2(calls.contains(operation), qPrintable(operation));
    const Call &call = calls[operation];
    testsupport::Backend backend;
    signIn(backend);
    backend->scriptNext(call.method, call.path, jsonReply(status, body));
    const Outcome outcome = call.run();
    QCOMPARE(backend->pendingScripts(), 0); // the request took the operation's route
    QCOMPARE(backend->requests().size(), 1);
    QTEST(outcome.error, "error");
    QTEST(outcome.message, "message");
    QTEST(outcome.hasData, "hasData");
}

// The request's own headers, in the order sent ("Name: value"); the client's other headers are left out.
inline QList<QByteArray> ourHeaders(const fakebackend::RecordedRequest &request)
{
    QList<QByteArray> ours;
    for (const auto &[name, value] : request.headers) {
        if (name == "Accept" || name == "Authorization" || name == "Content-Type")
            ours.append(name + ": " + value);
    }
    return ours;
}

// The "Authorization" header a request carries with the stored token.
inline QByteArray bearer()
{
    return "Authorization: Bearer " + testsupport::await(base_service::getToken()).toUtf8();
}

// The record of `list` with `id`, or nullptr.
template<typename Record>
const Record *withId(const std::optional<QList<Record>> &list, std::optional<int> id)
{
    if (!list || !id)
        return nullptr;
    for (const Record &record : *list) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

} // namespace servicetest
