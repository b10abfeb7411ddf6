/*
 * Builds tuples of English keys in which a key's position equals its enum number, and turns a key
 * given by a caller back into the enum value. Classes, way types and labels have fixed counts,
 * while lookups and travel modes are counted by probing the profile's own key functions.
 */
#include "CPyKeys.h"

#include "PyText.h"

#include <QStringList>

namespace py = pybind11;

namespace {

template <typename E>
py::tuple keys(int count, QString (*key)(E))
{
    py::tuple tuple(count);
    for (int value = 0; value < count; ++value)
        tuple[std::size_t(value)] = toPython(key(E(value)));
    return tuple;
}

// How many values from 0 on the profile names: those whose key names them
// back, so that a value the profile gains comes with it.
template <typename E>
int namedCount(QString (*key)(E), bool (*fromKey)(const QString&, E&))
{
    // Counting stops at the first value whose key does not lead back to it. If 0 to 3 do and
    // key(4) repeats the key of 0, named becomes 0 instead of 4 and the count is 4. Values after a
    // gap in the enum would not be counted.
    int count = 0;
    E named{};
    while (count < 128 && fromKey(key(E(count)), named) && named == E(count))
        ++count;
    return count;
}

} // namespace

void CPyKeys::define(py::module_& module)
{
    module.attr("CLASSES") = classKeys();
    module.attr("WAY_TYPES") = wayTypeKeys();
    module.attr("LABELS") = labelKeys();
    module.attr("LOOKUPS") = lookupKeys();
    module.attr("TRAVELS") = travelKeys();
    module.attr("NO_DATA") = kNoData;
}

py::tuple CPyKeys::classKeys()
{
    return keys(kClassCount, &CSurface::classKey);
}

py::tuple CPyKeys::wayTypeKeys()
{
    return keys(kWayTypeCount, &CSurface::wayTypeKey);
}

py::tuple CPyKeys::labelKeys()
{
    return keys(kLabelCount, &CSurface::labelKey);
}

py::tuple CPyKeys::lookupKeys()
{
    return keys(namedCount(&CSurfaceProfile::lookupKey, &CSurfaceProfile::lookupFromKey), &CSurfaceProfile::lookupKey);
}

py::tuple CPyKeys::travelKeys()
{
    return keys(namedCount(&CSurfaceProfile::travelKey, &CSurfaceProfile::travelFromKey), &CSurfaceProfile::travelKey);
}

QString CPyKeys::listed(const py::tuple& keys)
{
    QStringList texts;
    for (const py::handle key : keys) {
        if (toQString(key) != CSurfaceProfile::lookupKey(CSurfaceProfile::eLookupNone))
            texts.append(toQString(key));
    }
    return texts.join(QStringLiteral(", "));
}

std::optional<CSurfaceProfile::lookup_e> CPyKeys::lookup(const QString& key)
{
    CSurfaceProfile::lookup_e lookup = CSurfaceProfile::eLookupNone;
    // "none" is a known key but is refused here, because it stands for a sample without an answer.
    if (!CSurfaceProfile::lookupFromKey(key, lookup) || lookup == CSurfaceProfile::eLookupNone)
        return std::nullopt;
    return lookup;
}

std::optional<CSurfaceProfile::travel_e> CPyKeys::travel(const QString& key)
{
    CSurfaceProfile::travel_e travel = CSurfaceProfile::eTravelAuto;
    // No mode is excluded, so the key of eTravelAuto is accepted too.
    if (!CSurfaceProfile::travelFromKey(key, travel))
        return std::nullopt;
    return travel;
}
