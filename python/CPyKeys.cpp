#include "CPyKeys.h"

#include "PyText.h"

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

constexpr int kLookupCount = int(CSurfaceProfile::eLookupMatched) + 1;
constexpr int kTravelCount = int(CSurfaceProfile::eTravelAuto) + 1;

} // namespace

void CPyKeys::define(py::module_& module)
{
    module.attr("CLASSES") = classKeys();
    module.attr("WAY_TYPES") = wayTypeKeys();
    module.attr("LABELS") = labelKeys();
    module.attr("LOOKUPS") = lookupKeys();
    module.attr("TRAVELS") = keys(kTravelCount, &CSurfaceProfile::travelKey);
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
    return keys(kLookupCount, &CSurfaceProfile::lookupKey);
}

std::optional<CSurfaceProfile::lookup_e> CPyKeys::lookup(const QString& key)
{
    CSurfaceProfile::lookup_e lookup = CSurfaceProfile::eLookupNone;
    if (!CSurfaceProfile::lookupFromKey(key, lookup) || lookup == CSurfaceProfile::eLookupNone)
        return std::nullopt;
    return lookup;
}

std::optional<CSurfaceProfile::travel_e> CPyKeys::travel(const QString& key)
{
    CSurfaceProfile::travel_e travel = CSurfaceProfile::eTravelAuto;
    if (!CSurfaceProfile::travelFromKey(key, travel))
        return std::nullopt;
    return travel;
}

QString CPyKeys::breakKey(CSurfaceProfile::break_e reason)
{
    return reason == CSurfaceProfile::eBreakNoRoute ? QStringLiteral("no route") : QStringLiteral("no way");
}
