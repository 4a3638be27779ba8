#pragma once

#include "platform/keychain_secret_store.h"
#include "services/base_service.h"
#include "test_support.h"

#include <memory>

namespace testsupport {

// Once per keychain-test process: prepareProcess(), and the system's secret store under a service name of the
// tests' own, so that nothing of a real installation is touched.
inline void prepareKeychainProcess()
{
    prepareProcess();
    base_service::setSecretStore(std::make_unique<KeychainSecretStore>(QStringLiteral("Ourlette-test")));
}

} // namespace testsupport
