#pragma once

#include "models/json_reading.h"

#include <QString>

#include <optional>

// One set of body measures; every measure is the text form of what the answer holds ("null" when unmeasured).
struct Measurement
{
    std::optional<int> id;
    std::optional<QString> epaule;
    std::optional<QString> longueurManche;
    std::optional<QString> tourManche;
    std::optional<QString> poitrine;
    std::optional<QString> sousSein;
    std::optional<QString> tourTaille;
    std::optional<QString> hanche;
    std::optional<QString> hauteurPoitrine;
    std::optional<QString> longueurDevant;
    std::optional<QString> ecartPince;
    std::optional<QString> longueurCorsage;
    std::optional<QString> longueurGenou;
    std::optional<QString> longueurRobe;
    std::optional<QString> tailleJupe;
    std::optional<QString> longueurJupe;
    std::optional<QString> longueurPantalon;
    std::optional<QString> cuisse;
    std::optional<QString> tourJambe;
    std::optional<QString> bas;
    std::optional<QString> notes;

    static Measurement fromJson(json::Object object);
};
