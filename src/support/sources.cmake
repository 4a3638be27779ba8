target_sources(ourlette_core PRIVATE
    support/decimal.cpp
)
