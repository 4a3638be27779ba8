target_sources(ourlette_core PRIVATE
    services/api_core.cpp
    services/base_service.cpp
    services/user/auth_service.cpp
    services/user/user_service.cpp
)
