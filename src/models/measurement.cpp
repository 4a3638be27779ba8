/*
 * Builds a Measurement from one object of a back-end answer, looking up each field through a
 * json::Fields index built once. Every measure uses the text-form rule, so 42 and 42.5 arrive as
 * "42" and "42.5", and an absent or null measure arrives as "null". A value of the wrong kind
 * throws json::Error and ends the whole reading.
 */
#include "models/measurement.h"

Measurement Measurement::fromJson(json::Object object)
{
    const json::Fields fields(object);
    Measurement measurement;
    measurement.id = json::readInteger(fields, "id");
    measurement.epaule = json::readTextForm(fields, "epaule");
    measurement.longueurManche = json::readTextForm(fields, "longueur_manche");
    measurement.tourManche = json::readTextForm(fields, "tour_manche");
    measurement.poitrine = json::readTextForm(fields, "poitrine");
    measurement.sousSein = json::readTextForm(fields, "sous_sein");
    measurement.tourTaille = json::readTextForm(fields, "tour_taille");
    measurement.hanche = json::readTextForm(fields, "hanche");
    measurement.hauteurPoitrine = json::readTextForm(fields, "hauteur_poitrine");
    measurement.longueurDevant = json::readTextForm(fields, "longueur_devant");
    measurement.ecartPince = json::readTextForm(fields, "ecart_pince");
    measurement.longueurCorsage = json::readTextForm(fields, "longueur_corsage");
    measurement.longueurGenou = json::readTextForm(fields, "longueur_genou");
    measurement.longueurRobe = json::readTextForm(fields, "longueur_robe");
    measurement.tailleJupe = json::readTextForm(fields, "taille_jupe");
    measurement.longueurJupe = json::readTextForm(fields, "longueur_jupe");
    measurement.longueurPantalon = json::readTextForm(fields, "longueur_pantalon");
    measurement.cuisse = json::readTextForm(fields, "cuisse");
    measurement.tourJambe = json::readTextForm(fields, "tour_jambe");
    measurement.bas = json::readTextForm(fields, "bas");
    // Notes use the stricter text rule. A number here throws instead of being turned into text,
    // and null leaves the field absent rather than "null".
    measurement.notes = json::readText(fields, "notes");
    return measurement;
}
