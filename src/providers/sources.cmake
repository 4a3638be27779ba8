target_sources(ourlette_core PRIVATE
    providers/async_value.h
    providers/provider_scope.cpp
    providers/user_provider.cpp
)
