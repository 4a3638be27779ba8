/*
 * Holds the one table of body measures and reads typed measure values. Each row pairs a key and
 * its two labels with a pointer to the matching Measurement field, so valueIn reaches any measure
 * without naming it. readMeasure leans on the decimal reader and uses a pattern only to tell a
 * written zero from text the reader could not read.
 */
#include "domain/measure_vocabulary.h"

#include "support/decimal.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace measure_vocabulary {

const std::array<Measure, count> &measures()
{
    // Built on the first call; the views point at string literals, so they stay valid for the
    // whole run.
    static const std::array<Measure, count> table{{
        {u"epaule", u"Épaule", u"Épaule", &Measurement::epaule},
        {u"longueur_manche", u"Longueur manche", u"L. manche", &Measurement::longueurManche},
        {u"tour_manche", u"Tour de manche", u"T. manche", &Measurement::tourManche},
        {u"poitrine", u"Poitrine", u"Poitrine", &Measurement::poitrine},
        {u"sous_sein", u"Sous sein", u"Sous sein", &Measurement::sousSein},
        {u"tour_taille", u"Tour taille", u"Tour taille", &Measurement::tourTaille},
        {u"hanche", u"Hanche/Bassin", u"Hanche", &Measurement::hanche},
        {u"hauteur_poitrine", u"Hauteur poitrine", u"H. poitrine", &Measurement::hauteurPoitrine},
        {u"longueur_devant", u"Longueur devant", u"L. devant", &Measurement::longueurDevant},
        {u"ecart_pince", u"Écart pince", u"Écart pince", &Measurement::ecartPince},
        {u"longueur_corsage", u"Longueur corsage", u"L. corsage", &Measurement::longueurCorsage},
        {u"longueur_genou", u"Longueur genou", u"L. genou", &Measurement::longueurGenou},
        {u"longueur_robe", u"Longueur robe", u"L. robe", &Measurement::longueurRobe},
        {u"taille_jupe", u"Taille jupe", u"Taille jupe", &Measurement::tailleJupe},
        {u"longueur_jupe", u"Longueur jupe", u"L. jupe", &Measurement::longueurJupe},
        {u"longueur_pantalon", u"Longueur pantalon", u"L. pantalon", &Measurement::longueurPantalon},
        {u"cuisse", u"Cuisse", u"Cuisse", &Measurement::cuisse},
        {u"tour_jambe", u"Tour jambe", u"Tour jambe", &Measurement::tourJambe},
        {u"bas", u"Bas", u"Bas", &Measurement::bas},
    }};
    return table;
}

const OptionalText &valueIn(const Measurement &measurement, const Measure &measure)
{
    // Returns a reference into the given record, which is valid only while that record lives.
    return measurement.*(measure.field);
}

std::optional<double> readMeasure(QStringView text)
{
    // Blanks are cut before both the emptiness check and the zero pattern, so " 0 " reads as 0.
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The decimal reader gives 0 for what it cannot read: a 0 is a number only when the text writes a zero.
    const double value = decimal::readOrZero(text);
    // Any non-zero result is taken as read.
    if (value != 0)
        return value;
    // Accepts forms such as "0", "00.", ".0" and "-0e5". For example, "abc" reads as 0, fails the
    // pattern and gives nothing.
    static const QRegularExpression zero(uR"(^[+-]?(0+\.?0*|\.0+)([eE][+-]?[0-9]+)?$)"_s);
    if (zero.match(text.toString()).hasMatch())
        return 0.0;
    return std::nullopt;
}

} // namespace measure_vocabulary
