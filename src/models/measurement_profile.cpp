/*
 * Builds a MeasurementProfile from an answer object. Its descriptive fields use the text-form rule
 * and its nested measurements use Measurement::fromJson. The customer link stays empty.
 */
#include "models/measurement_profile.h"

MeasurementProfile MeasurementProfile::fromJson(json::Object object)
{
    const json::Fields fields(object);
    MeasurementProfile profile;
    profile.id = json::readInteger(fields, "id");
    profile.name = json::readTextForm(fields, "name");
    profile.relation = json::readTextForm(fields, "relation");
    profile.birthYear = json::readTextForm(fields, "birth_year");
    profile.gender = json::readTextForm(fields, "gender");
    profile.notes = json::readTextForm(fields, "notes");
    profile.measurements = json::readRecordList<Measurement>(fields, "measurements");
    return profile;
}
