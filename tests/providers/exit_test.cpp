// The application ends with its holders still alive: one list loaded, one still waiting for its answer. Tearing
// the application-wide scope down at exit must touch nothing already destroyed (the sanitised build checks it).

#include "fake_backend.h"
#include "providers/customer_provider.h"
#include "providers/order_provider.h"
#include "providers/provider_scope.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>

using namespace Qt::StringLiterals;
using fakebackend::ScriptedReply;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    testsupport::prepareProcess();
    // Kept to the very end (its fixture would otherwise drop the holders as it goes).
    static auto *backend = new testsupport::Backend;
    backend->signInAs(u"awa"_s, 4);
    (*backend)->scriptNext("GET", u"/api/customers/4"_s,
                           ScriptedReply{200, {{"Content-Type", "application/json"}}, R"({"customers":[{"id":1}]})"});
    ScriptedReply silent;
    silent.neverAnswer = true;
    (*backend)->scriptNext("GET", u"/api/orders/4"_s, silent);

    ProviderScope::root();
    customerProvider();
    orderProvider();
    const QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired() && ((*backend)->requests().size() < 2 || customerProvider().state().isLoading()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if ((*backend)->requests().size() < 2 || customerProvider().state().isLoading()) {
        std::fprintf(stderr, "the two lists were not asked for in time\n");
        return 1;
    }
    return 0;
}
