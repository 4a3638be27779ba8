#include "platform/keychain_secret_store.h"
#include "providers/provider_scope.h"
#include "services/base_service.h"
#include "views/icons.h"
#include "views/localisation.h"
#include "views/my_app.h"

#include <QApplication>

#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(u"Ourlette"_s);
    QCoreApplication::setApplicationName(u"Ourlette"_s);
    localisation::install(application);
    icons::loadFont();
    base_service::setSecretStore(std::make_unique<KeychainSecretStore>());
    ProviderScope::root();

    MyApp window;
    window.show();
    return application.exec();
}
