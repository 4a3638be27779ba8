/*
 * Prepares a test process and resets shared state between tests, and provides a fixture that
 * starts the fake back-end over TLS and points the core at it. Sign-in stores a token the fake
 * back-end issues, and a generator builds long order-list answers.
 */
#include "test_support.h"

#include "fake_backend.h"
#include "providers/provider_scope.h"
#include "services/api_core.h"
#include "services/base_service.h"

#include <QSettings>
#include <QSslConfiguration>
#include <QStandardPaths>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace testsupport {

void prepareProcess()
{
    // Static, so the folder and the preferences inside it last for the whole test process.
    static QTemporaryDir preferencesFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencesFolder.path());
    QStandardPaths::setTestModeEnabled(true);

    // Adding the fake back-end's certificate authority to the default configuration lets TLS
    // connections to it verify.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(fakebackend::FakeBackend::caCertificates());
    QSslConfiguration::setDefaultConfiguration(configuration);
}

void resetApplicationState()
{
    ProviderScope::resetRoot();
    QCoro::waitFor(base_service::logout());
}

Backend::Backend() : m_server(std::make_unique<fakebackend::FakeBackend>())
{
    // qFatal ends the process, so no test runs against a server that is not listening.
    if (!m_server->listen())
        qFatal("the fake back-end cannot listen");
    api::setServerRoot(m_server->rootUrl());
}

Backend::~Backend()
{
    ProviderScope::resetRoot();
    // An empty URL unsets the server root once the fixture ends.
    api::setServerRoot(QUrl());
}

void Backend::signInAs(const QString &username, int atelierId)
{
    QCoro::waitFor(base_service::saveToken(m_server->issueToken(username)));
    base_service::saveValue(base_service::atelierIdKey, atelierId);
}

QByteArray longOrderAnswer(int count)
{
    QByteArray answer = R"({"orders":[)";
    for (int id = 1; id <= count; ++id) {
        // Commas go only between entries: with count 2 the answer is {"orders":[{…id 1…},{…id
        // 2…}]}, and with count 0 it is {"orders":[]}.
        if (id > 1)
            answer += ',';
        answer += R"({"id":)" + QByteArray::number(id) + R"(,"order_number":"CMD-)" + QByteArray::number(id)
            + R"(","status":"En cours","total_cost":"25000.00","delivery_date":"2026-12-24",)"
              R"("customer":{"id":7,"name":"Awa Mensah","phone":"+225 07 00 00 00"},)"
              R"("order_items":[{"id":1,"quantity":2,"unit_price":"12500.00"}]})";
    }
    return answer + "]}";
}

} // namespace testsupport
