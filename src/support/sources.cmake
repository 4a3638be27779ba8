target_sources(ourlette_core PRIVATE
    support/clock.cpp
    support/dashboard_figures.cpp
    support/dates.cpp
    support/decimal.cpp
    support/money_text.cpp
)
