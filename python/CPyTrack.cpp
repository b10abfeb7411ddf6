/*
 * Brings the forms in which Python may hand over a track to one list of polylines, and gives
 * polylines back as structured arrays. polylinesOf() sorts out the form: a path goes through
 * read(), a Track yields its own lines, and arrays go one by one through polylineOf(). Both
 * directions copy whole points as memory where the layout allows, which rests on the dtype that
 * define() registers, so define() has to run before the rest.
 */
#include "CPyTrack.h"

#include "CPyErrors.h"
#include "CTrackFile.h"
#include "PyText.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace py = pybind11;

namespace {

using columns_t = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Stands for a time or elevation that the input does not have.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isPath(const py::handle& track)
{
    return py::isinstance<py::str>(track) || py::isinstance<py::bytes>(track) || py::hasattr(track, "__fspath__");
}

// A field of a structured array as plain numbers, or empty without it.
std::optional<columns_t> field(const py::array& points, const char* name)
{
    // A dtype without fields has None for its names. Asking for the name first keeps a missing
    // optional field from raising, as indexing by it would.
    const py::object names = points.dtype().attr("names");
    if (names.is_none() || !py::bool_(names.attr("__contains__")(name)))
        return std::nullopt;
    // A field is a view that steps over the other fields of each record; the conversion packs it
    // into doubles, so that data()[i] is the value of point i.
    return columns_t::ensure(points[py::str(name)]);
}

} // namespace

CPyTrack::CPyTrack(QString name, QList<geo_polyline_t> polylines)
    : trackName(std::move(name))
    , lines(std::move(polylines))
{}

py::dtype CPyTrack::pointType()
{
    return py::dtype::of<geo_point_t>();
}

CPyTrack CPyTrack::read(const py::object& path)
{
    const QString file = toPath(path);
    CTrackFile track;
    bool ok = false;
    {
        // Only the reading and parsing runs without the GIL; the path is decoded before, and the
        // error is raised after the block.
        const py::gil_scoped_release release;
        ok = track.read(file);
    }
    if (!ok)
        CPyErrors::raiseFileError(track.errorString(), toPython(file));
    return CPyTrack(track.name(), track.polylines());
}

QList<geo_polyline_t> CPyTrack::polylinesOf(const py::object& track)
{
    // Tested before the loop below, which would take a str apart into characters.
    if (isPath(track))
        return read(track).polylines();
    if (py::isinstance<CPyTrack>(track))
        return track.cast<const CPyTrack&>().polylines();
    // An array is one polyline, a list several: the rows [[43.7, 7.4], [43.8, 7.5]] are a line of
    // two points as an array, but as a list each pair is taken for a polyline and refused for its
    // single dimension.
    if (py::isinstance<py::array>(track))
        return {polylineOf(track)};
    QList<geo_polyline_t> polylines;
    for (const py::handle line : track)
        polylines.append(polylineOf(line));
    return polylines;
}

// A structured array with the fields lat and lon (and time and elevation
// where it has them), as read_track gives it, or numbers in rows of lat,
// lon and optionally time and elevation.
geo_polyline_t CPyTrack::polylineOf(const py::handle& line)
{
    const py::array points = py::array::ensure(line);
    if (!points)
        throw py::error_already_set();
    geo_polyline_t polyline;
    if (points.dtype().attr("names").is_none()) {
        const columns_t rows = columns_t::ensure(points);
        if (!rows || rows.ndim() != 2 || rows.shape(1) < 2 || rows.shape(1) > 4) {
            CPyErrors::raiseValueError(tr("a polyline is an array of rows of lat, lon and optionally time and elevation, "
                                          "or a structured array with the fields lat and lon"));
        }
        const py::ssize_t columns = rows.shape(1);
        const double* values = rows.data();
        polyline.resize(rows.shape(0));
        for (qsizetype i = 0; i < polyline.size(); ++i) {
            // With three columns, point 2 starts at values[6]; its third number is the time and
            // its elevation becomes NaN. An array of no rows gives an empty polyline.
            const double* row = values + i * columns;
            polyline[i] = {row[0], row[1], columns > 2 ? row[2] : kNaN, columns > 3 ? row[3] : kNaN};
        }
        return polyline;
    }
    // The very dtype that read_track's arrays carry, without gaps, can be copied as one block. A
    // slice such as points[::2] has gaps and is read field by field below, as is an array whose
    // dtype is equal but another object.
    if (points.dtype().is(pointType()) && (points.flags() & py::array::c_style)) {
        polyline.resize(points.size());
        std::memcpy(static_cast<void*>(polyline.data()), points.data(), sizeof(geo_point_t) * std::size_t(points.size()));
        return polyline;
    }
    // Fields are found by name, so their order and number type are free and further fields are
    // ignored.
    const std::optional<columns_t> lat = field(points, "lat");
    const std::optional<columns_t> lon = field(points, "lon");
    if (!lat || !lon || points.ndim() != 1)
        CPyErrors::raiseValueError(tr("a structured array of points needs the fields lat and lon, in one dimension"));
    const std::optional<columns_t> time = field(points, "time");
    const std::optional<columns_t> elevation = field(points, "elevation");
    polyline.resize(points.size());
    for (qsizetype i = 0; i < polyline.size(); ++i) {
        polyline[i] = {lat->data()[i], lon->data()[i], time ? time->data()[i] : kNaN, elevation ? elevation->data()[i] : kNaN};
    }
    return polyline;
}

// Builds new arrays at each call, so changes made to them in Python do not reach the track.
py::list CPyTrack::polylineArrays() const
{
    py::list arrays;
    for (const geo_polyline_t& polyline : lines) {
        py::array points(pointType(), std::vector<py::ssize_t>{py::ssize_t(polyline.size())});
        // The dtype has the offsets and size of geo_point_t, so the points can be copied without a
        // loop over their fields.
        std::memcpy(points.mutable_data(), static_cast<const void*>(polyline.constData()),
                    sizeof(geo_point_t) * std::size_t(polyline.size()));
        arrays.append(points);
    }
    return arrays;
}

qint64 CPyTrack::pointCount() const
{
    qint64 count = 0;
    for (const geo_polyline_t& polyline : lines)
        count += polyline.size();
    return count;
}

py::str CPyTrack::repr() const
{
    return toPython(QStringLiteral("Track('%1', %2 polylines, %3 points)").arg(trackName).arg(lines.size()).arg(pointCount()));
}

void CPyTrack::define(py::module_& module)
{
    // Has to come before the first pointType(), as dtype::of throws for a struct that is not
    // registered.
    PYBIND11_NUMPY_DTYPE(geo_point_t, lat, lon, time, elevation);
    module.attr("POINT_DTYPE") = pointType();
    py::class_<CPyTrack>(module, "Track", R"doc(
A track file's polylines as read_track reads them: name, the name the file
gives (else the file's base name), and polylines, a list of structured
arrays of POINT_DTYPE (lat, lon in degrees; time in seconds since
1970-01-01 UTC and elevation in metres, NaN where the file has none).
)doc")
        .def_property_readonly("name", [](const CPyTrack& track) { return toPython(track.name()); })
        .def_property_readonly("polylines", &CPyTrack::polylineArrays)
        .def_property_readonly("point_count", &CPyTrack::pointCount)
        .def("__repr__", &CPyTrack::repr);
    // Defined after the class, so that the signature pybind11 writes into the help text names
    // Track and not the C++ type.
    module.def("read_track", &CPyTrack::read, py::arg("path"), R"doc(
Reads a track file (GPX, GeoJSON, TCX, KML or FIT, also gzip-compressed;
the format is the one the content shows) into a Track. Raises FileError,
with the reader's text and the path, when the file cannot be read.
)doc");
}
