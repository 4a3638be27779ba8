# What the workshop's records mean, worked out without the screens: the dashboard's figures, the measure vocabulary
# of the measurement forms and the customer file, the transactions tab's ledger and the employees' pay figures.
target_sources(ourlette_core PRIVATE
    domain/dashboard_figures.cpp domain/dashboard_figures.h
    domain/employee_figures.cpp domain/employee_figures.h
    domain/measure_vocabulary.cpp domain/measure_vocabulary.h
    domain/tone.h
    domain/transaction_figures.cpp domain/transaction_figures.h
)
