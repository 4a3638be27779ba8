/*
 * Keeps the root scope in a function-local unique_ptr, so resetRoot destroys every holder and puts
 * an empty scope in its place.
 */
#include "providers/provider_scope.h"

namespace {
std::unique_ptr<ProviderScope> &rootStorage()
{
    static std::unique_ptr<ProviderScope> scope = std::make_unique<ProviderScope>();
    return scope;
}
} // namespace

ProviderScope &ProviderScope::root()
{
    return *rootStorage();
}

void ProviderScope::resetRoot()
{
    rootStorage() = std::make_unique<ProviderScope>();
}
