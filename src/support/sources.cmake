target_sources(ourlette_core PRIVATE
    support/clock.cpp
    support/dashboard_figures.cpp
    support/dates.cpp
    support/decimal.cpp
    support/money_text.cpp
    support/same_list.h
)

# The measure vocabulary of the measurement forms and the customer file.
target_sources(ourlette_core PRIVATE support/measure_vocabulary.cpp support/measure_vocabulary.h)
