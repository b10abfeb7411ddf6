#ifndef CPYTRACK_H
#define CPYTRACK_H

#include "GeoPoint.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <QCoreApplication>
#include <QList>
#include <QString>

// brv_surface.Track, what read_track gives: the track's name and its
// polylines, each a structured array of points (lat, lon, time, elevation;
// time in seconds since 1970 UTC, NaN where the file has none, as the
// elevation in metres).
//
// The polylines profile() takes come from here too: a track file's path, a
// Track, or arrays of points.
class CPyTrack
{
    Q_DECLARE_TR_FUNCTIONS(CPyTrack)

public:
    CPyTrack(QString name, QList<geo_polyline_t> polylines);

    static void define(pybind11::module_& module);

    // Raises FileError when the file cannot be read.
    static CPyTrack read(const pybind11::object& path);
    // A path, a Track, one array of points or a sequence of them; raises
    // ValueError for an array that holds no points.
    static QList<geo_polyline_t> polylinesOf(const pybind11::object& track);

    QString name() const { return trackName; }
    const QList<geo_polyline_t>& polylines() const { return lines; }
    pybind11::list polylineArrays() const;
    qint64 pointCount() const;
    pybind11::str repr() const;

    static pybind11::dtype pointType();

private:
    static geo_polyline_t polylineOf(const pybind11::handle& array);

    QString trackName;
    QList<geo_polyline_t> lines;
};

#endif // CPYTRACK_H
