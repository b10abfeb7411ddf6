#ifndef CPYPROFILE_H
#define CPYPROFILE_H

#include "CSurfaceProfile.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <QCoreApplication>
#include <QtGlobal>

#include <optional>

class CPySurfaceDb;

// brv_surface.profile() and the Profile it gives: the surface along a track
// as CSurfaceProfile computes it, its lengths by key (with "no data"), its
// stretches and its samples as a structured array.
class CPyProfile
{
    Q_DECLARE_TR_FUNCTIONS(CPyProfile)

public:
    // One sample in the structured array; the fields keep the dtype's order.
    struct row_t
    {
        double distance = 0.0;
        double length = 0.0;
        double lat = 0.0;
        double lon = 0.0;
        qint8 lookupCode = 0;
        qint8 labelCode = -1;
        qint8 surfaceClassCode = -1;
        qint8 wayTypeCode = -1;
        qint64 way = 0;
    };

    // What profile() was asked; empty means the library's default.
    struct request_t
    {
        double step = 10.0;
        QString lookup;
        std::optional<QString> travel;
        std::optional<double> gpsAccuracy;
        std::optional<double> radius;
    };

    static void define(pybind11::module_& module);

    // Raises ValueError for a value the profile refuses, FileError when a
    // file cannot be read.
    static CPyProfile compute(CPySurfaceDb& db, const pybind11::object& track, const request_t& request);

    pybind11::object toFrame() const;
    pybind11::str repr() const;

    double length = 0.0;
    double noData = 0.0;
    pybind11::dict classes;
    pybind11::dict wayTypes;
    pybind11::dict labels;
    pybind11::list stretches;
    pybind11::array samples;
    double step = 0.0;
    pybind11::str lookup;
    pybind11::str travel;
    bool travelEstimated = false;
    pybind11::object gpsAccuracy = pybind11::none();
    bool gpsAccuracyEstimated = false;
    double medianSpeed = 0.0;
    double radius = 0.0;
    pybind11::list breaks;

private:
    static CSurfaceProfile::options_t optionsOf(const request_t& request);
    void take(const CSurfaceProfile& profile, const CSurfaceProfile::options_t& options);
};

#endif // CPYPROFILE_H
