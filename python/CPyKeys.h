#ifndef CPYKEYS_H
#define CPYKEYS_H

#include "CSurface.h"
#include "CSurfaceProfile.h"

#include <pybind11/pybind11.h>

#include <QString>

#include <optional>

// The English keys of the reader's values, as the machine outputs name
// them: the module's constants CLASSES, WAY_TYPES and LABELS list them in
// the order of their numbers, so that a number read from an array indexes
// its key; the lookup and travel keys are the profile's own, what profile() takes
// and tells.
class CPyKeys
{
public:
    static constexpr int kClassCount = int(CSurface::eClassUnknown) + 1;
    static constexpr int kWayTypeCount = int(CSurface::eWayTypeOther) + 1;
    static constexpr int kLabelCount = int(CSurface::eLabelUnknown) + 1;
    // The name of a sample, a stretch or a length without an answer.
    static constexpr const char* kNoData = "no data";

    CPyKeys() = delete;

    static void define(pybind11::module_& module);

    static pybind11::tuple classKeys();
    static pybind11::tuple wayTypeKeys();
    static pybind11::tuple labelKeys();

    static pybind11::tuple lookupKeys();
    static pybind11::tuple travelKeys();
    // Keys as a message lists them, without the lookup "none", which no
    // profile is asked for.
    static QString listed(const pybind11::tuple& keys);
    // Empty for a key that names no lookup (or travel mode) of a profile.
    static std::optional<CSurfaceProfile::lookup_e> lookup(const QString& key);
    static std::optional<CSurfaceProfile::travel_e> travel(const QString& key);
};

#endif // CPYKEYS_H
