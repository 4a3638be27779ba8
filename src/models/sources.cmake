target_sources(ourlette_core PRIVATE
    models/api_response.cpp
    models/json_reading.cpp
    models/atelier.cpp
    models/user.cpp
)
