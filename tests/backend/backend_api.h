#pragma once

#include "backend_store.h"
#include "http_types.h"
#include "request_input.h"

#include <QList>
#include <QStringList>

namespace fakebackend {

// The server's real behaviour: routes, authorisation, validation and the answers' JSON.
class Api
{
public:
    explicit Api(Store &store);

    Answer handle(const RecordedRequest &request);

    struct Call
    {
        const RecordedRequest &request;
        RequestInput input;
        QList<qint64> ids; // the numbers of the path, in order
        Account *account = nullptr; // the signed-in user (authenticated routes)
        QString token;
    };

private:
    using Handler = Answer (Api::*)(Call &);
    struct Route
    {
        QByteArray method;
        QStringList segments; // "{id}" matches a number
        bool authenticated = true;
        Handler handler = nullptr;
    };
    void add(const char *method, const char *pattern, Handler handler, bool authenticated = true);
    static bool matches(const Route &route, const QStringList &segments, QList<qint64> *ids);

    // users
    Answer login(Call &call);
    Answer logout(Call &call);
    Answer currentUser(Call &call);
    Answer changePassword(Call &call);
    // files and pages without authorisation
    Answer storageFile(const RecordedRequest &request);

    Store &m_store;
    QList<Route> m_routes;
};

// Helpers for building answers.
Answer jsonAnswer(int status, const Json &body);
Answer messageAnswer(int status, const QString &message); // {"message": ...}
// 422 in the framework's shape: {"message": first text, "errors": {"field": ["text"], ...}}
Answer validationAnswer(const Json &errors);

} // namespace fakebackend
