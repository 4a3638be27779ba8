target_sources(ourlette_core PRIVATE
    support/clock.cpp
    support/dates.cpp
    support/decimal.cpp
    support/money_text.cpp
    support/same_list.h
    support/made_per_list.h
)
