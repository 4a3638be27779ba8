#pragma once

#include "models/json_reading.h"
#include "support/optional_text.h"

#include <QString>

#include <optional>

// One set of body measures; every measure is the text form of what the answer holds ("null" when unmeasured).
struct Measurement
{
    std::optional<int> id;
    OptionalText epaule;
    OptionalText longueurManche;
    OptionalText tourManche;
    OptionalText poitrine;
    OptionalText sousSein;
    OptionalText tourTaille;
    OptionalText hanche;
    OptionalText hauteurPoitrine;
    OptionalText longueurDevant;
    OptionalText ecartPince;
    OptionalText longueurCorsage;
    OptionalText longueurGenou;
    OptionalText longueurRobe;
    OptionalText tailleJupe;
    OptionalText longueurJupe;
    OptionalText longueurPantalon;
    OptionalText cuisse;
    OptionalText tourJambe;
    OptionalText bas;
    OptionalText notes;

    static Measurement fromJson(json::Object object);
};
