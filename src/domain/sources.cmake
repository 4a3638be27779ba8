# What the workshop's records mean to the screens, worked out without them: the dashboard's figures, the measure
# vocabulary of the measurement forms and the customer file.
target_sources(ourlette_core PRIVATE
    domain/dashboard_figures.cpp domain/dashboard_figures.h
    domain/measure_vocabulary.cpp domain/measure_vocabulary.h
)
