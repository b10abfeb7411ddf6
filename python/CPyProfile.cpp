/*
 * Computes the surface along a track for Python and keeps the result as Python objects. The
 * arguments become a request, optionsOf() checks and translates it, and compute() runs the
 * library's profile on the database's reader before take() copies the outcome into dicts, lists
 * and a structured array. A watch around the reader decides whether a failure is raised as
 * FileError or ValueError. define() has to run first, because it creates the named tuples and
 * registers the row layout that take() relies on.
 */
#include "CPyProfile.h"

#include "CPyErrors.h"
#include "CPyKeys.h"
#include "CPySurfaceDb.h"
#include "CPyTrack.h"
#include "PyText.h"

#include <pybind11/stl.h>

#include <vector>

namespace py = pybind11;

namespace {

// Made once when the module is imported and kept for the process.
PyObject* stretchType = nullptr;
PyObject* breakType = nullptr;

// Pickle finds a class by its module and name, so the name given here must be the one under which
// define() adds the type to the module.
py::object namedTuple(const char* name, const py::tuple& fields, const char* doc)
{
    py::object type = py::module_::import("collections").attr("namedtuple")(name, fields);
    type.attr("__module__") = "brv_surface";
    type.attr("__doc__") = doc;
    return type;
}

// Metres per key of the values with length, then "no data".
template <typename E>
py::dict lengthsOf(const QMap<E, double>& lengths, QString (*key)(E), double noData)
{
    py::dict dict;
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
        dict[toPython(key(it.key()))] = it.value();
    // Written after the loop, so "no data" comes last when the dict is iterated. It is present
    // even when its length is 0, unlike a value missing from the map.
    dict[CPyKeys::kNoData] = noData;
    return dict;
}

// Converts one sample into the fixed layout of the samples array. The lookup code is written in
// either case; it is what tells a sample with an answer from one without.
CPyProfile::row_t rowOf(const CSurfaceProfile::sample_t& sample)
{
    CPyProfile::row_t row{sample.distance, sample.length, sample.position.lat, sample.position.lon, qint8(sample.lookup)};
    // Without an answer, the remaining fields keep the defaults of row_t. Copying sample.info
    // regardless would put numbers into rows that have to read as without data, which toFrame()
    // shows as missing.
    if (sample.lookup != CSurfaceProfile::eLookupNone) {
        row.labelCode = qint8(sample.info.label);
        row.surfaceClassCode = qint8(sample.info.surfaceClass);
        row.wayTypeCode = qint8(sample.info.waytype);
        row.way = sample.way;
    }
    return row;
}

// The reader as the profile sees it, telling afterwards whether one of its
// queries failed: a profile that fails without one failed on its input.
class CReadWatch : public CSurfaceLookup
{
public:
    // Holds a reference only, so the reader has to outlive the watch. compute() makes the watch
    // inside the callback that is handed the reader.
    explicit CReadWatch(CSurfaceLookup& reader)
        : reader(reader)
    {}

    bool isValid() const override { return reader.isValid(); }
    QString errorString() const override { return reader.errorString(); }
    bool cellAnswer(double lat, double lon, std::optional<answer_t>& answer) override
    {
        return watched(reader.cellAnswer(lat, lon, answer));
    }
    bool nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer) override
    {
        return watched(reader.nearestAnswer(lat, lon, radius, answer));
    }
    bool wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks) override
    {
        return watched(reader.wayChunks(minLat, maxLat, minLon, maxLon, chunks));
    }

    bool failed = false;

private:
    // Passes the result through unchanged and remembers a failure for good: after queries
    // returning true, false, true, failed is still true. A query that succeeds without finding a
    // way is no failure, since the answer is a separate output. A new query method of the
    // interface has to go through here as well, or its failures would be reported as bad input.
    bool watched(bool ok)
    {
        failed = failed || !ok;
        return ok;
    }

    CSurfaceLookup& reader;
};

// pandas, or an empty object where it is not installed.
py::object pandasModule()
{
    try {
        return py::module_::import("pandas");
    } catch (py::error_already_set& error) {
        // A missing pandas raises ModuleNotFoundError, which is a kind of ImportError and matches.
        // Another exception raised while pandas loads is passed on to the caller.
        if (!error.matches(PyExc_ImportError))
            throw;
        return py::object();
    }
}

} // namespace

// Translates the caller's texts and optional numbers into the library's options. A value not given
// leaves the default of options_t in place. The step is copied unchecked, so a refusal of it comes
// from the profile's own compute() and reaches Python as ValueError.
CSurfaceProfile::options_t CPyProfile::optionsOf(const request_t& request)
{
    CSurfaceProfile::options_t options;
    options.step = request.step;
    const std::optional<CSurfaceProfile::lookup_e> lookup = CPyKeys::lookup(request.lookup);
    // raiseValueError() does not return, so the value is present where it is dereferenced below.
    // The two-argument arg() fills both places in one pass, so a "%2" inside the caller's text
    // stays as typed.
    if (!lookup)
        CPyErrors::raiseValueError(tr("invalid lookup '%1': give one of %2").arg(request.lookup, CPyKeys::listed(CPyKeys::lookupKeys())));
    options.lookup = *lookup;
    if (request.travel) {
        const std::optional<CSurfaceProfile::travel_e> travel = CPyKeys::travel(*request.travel);
        if (!travel)
            CPyErrors::raiseValueError(
                tr("invalid travel mode '%1': give one of %2").arg(*request.travel, CPyKeys::listed(CPyKeys::travelKeys())));
        options.travel = *travel;
    }
    if (request.gpsAccuracy)
        options.gpsAccuracy = *request.gpsAccuracy;
    // One radius, as the info tool takes it: for the lookup in use.
    if (request.radius) {
        // take() reports matchRadius for the matched lookup and radius for the others. With both
        // set, a request for 30 reads back as 30 whichever lookup is used.
        options.radius = *request.radius;
        options.matchRadius = *request.radius;
    }
    return options;
}

// Arguments are converted before withReader() and errors raised after it, because both handle
// Python objects and need the GIL, which is released during the computation. The callback
// therefore must not touch track, db.source() or another Python object.
CPyProfile CPyProfile::compute(CPySurfaceDb& db, const py::object& track, const request_t& request)
{
    const CSurfaceProfile::options_t options = optionsOf(request);
    const QList<geo_polyline_t> polylines = CPyTrack::polylinesOf(track);
    CSurfaceProfile profile;
    // The watch ends with the callback, so its flag is copied out here to be read afterwards.
    bool readFailed = false;
    const bool ok = db.withReader([&](CSurfaceLookup& reader) {
        CReadWatch watch(reader);
        const bool computed = profile.compute(watch, polylines, options);
        readFailed = watch.failed;
        return computed;
    });
    // A failed query matters only if the profile failed too. Failure with a failed query gives
    // FileError with the database's source as filename; failure without one gives ValueError, as
    // for a refused step or track.
    if (!ok && readFailed)
        CPyErrors::raiseFileError(profile.errorString(), db.source());
    if (!ok)
        CPyErrors::raiseValueError(profile.errorString());
    CPyProfile result;
    result.take(profile, options);
    return result;
}

// Copies everything out of the profile, so the result needs neither the profile nor the database
// afterwards. It creates Python objects throughout and has to run with the GIL held.
void CPyProfile::take(const CSurfaceProfile& profile, const CSurfaceProfile::options_t& options)
{
    length = profile.length();
    noData = profile.noDataLength();
    classes = lengthsOf(profile.classLengths(), &CSurface::classKey, noData);
    wayTypes = lengthsOf(profile.wayTypeLengths(), &CSurface::wayTypeKey, noData);
    labels = lengthsOf(profile.labelLengths(), &CSurface::labelKey, noData);
    const py::object stretch = py::reinterpret_borrow<py::object>(stretchType);
    for (const CSurfaceProfile::stretch_t& run : profile.stretches()) {
        // The arguments follow the field order set in define(): start, end, surface_class. A run
        // that was not found gets "no data" in place of a key, since its surfaceClass would
        // otherwise read as a real class.
        stretches.append(stretch(run.from, run.to,
                                 run.found ? toPython(CSurface::classKey(run.surfaceClass)) : py::str(CPyKeys::kNoData)));
    }
    const QList<CSurfaceProfile::sample_t>& list = profile.samples();
    // The new array's memory is not initialised, so the loop below has to write each row. The
    // dtype registered in define() has the offsets and size of row_t, which is why the buffer can
    // be filled as an array of that struct.
    samples = py::array(py::dtype::of<row_t>(), std::vector<py::ssize_t>{py::ssize_t(list.size())});
    auto* rows = static_cast<row_t*>(samples.mutable_data());
    for (qsizetype i = 0; i < list.size(); ++i)
        rows[i] = rowOf(list[i]);
    const py::object gap = py::reinterpret_borrow<py::object>(breakType);
    for (const CSurfaceProfile::break_t& piece : profile.breaks())
        breaks.append(gap(piece.from, piece.to, toPython(CSurfaceProfile::breakKey(piece.reason))));
    step = options.step;
    lookup = toPython(CSurfaceProfile::lookupKey(options.lookup));
    // Taken from the profile and not from options, so that a request for "auto" reports the mode
    // actually used.
    travel = toPython(CSurfaceProfile::travelKey(profile.travelUsed()));
    travelEstimated = profile.travelEstimated();
    radius = options.lookup == CSurfaceProfile::eLookupMatched ? options.matchRadius : options.radius;
    // The GPS accuracy has a meaning only for the matched lookup. For cell and nearest both fields
    // keep their initial values, which Python sees as None for gps_accuracy.
    if (options.lookup == CSurfaceProfile::eLookupMatched) {
        gpsAccuracy = py::float_(profile.gpsAccuracyUsed());
        gpsAccuracyEstimated = profile.gpsAccuracyEstimated();
    }
    medianSpeed = profile.medianSpeed();
}

// pandas is looked for only when this is called, so the module itself can be imported without it.
py::object CPyProfile::toFrame() const
{
    const py::object pandas = pandasModule();
    if (!pandas)
        throw py::import_error(tr("to_frame() needs pandas (Debian: python3-pandas)").toStdString());
    // from_codes() takes each number as a position in the categories and -1 as missing. A
    // label_code of 2 thus becomes the third label key, and a row without data an empty cell.
    const py::object codes = pandas.attr("Categorical").attr("from_codes");
    py::dict columns;
    for (const char* name : {"distance", "length", "lat", "lon"})
        columns[name] = samples[py::str(name)];
    // The categories are the full tuple, "none" included. The shortened list made for messages
    // would shift the positions, and codes would then name the wrong lookup.
    columns["lookup"] = codes(samples[py::str("lookup_code")], py::arg("categories") = CPyKeys::lookupKeys());
    columns["label"] = codes(samples[py::str("label_code")], py::arg("categories") = CPyKeys::labelKeys());
    columns["surface_class"] = codes(samples[py::str("surface_class_code")], py::arg("categories") = CPyKeys::classKeys());
    columns["way_type"] = codes(samples[py::str("way_type_code")], py::arg("categories") = CPyKeys::wayTypeKeys());
    columns["way"] = samples[py::str("way")];
    return pandas.attr("DataFrame")(columns);
}

// A length of 1234.56 with 124 samples and the matched lookup reads "Profile(1234.6 m, 124
// samples, lookup matched)".
py::str CPyProfile::repr() const
{
    return toPython(QStringLiteral("Profile(%1 m, %2 samples, lookup %3)")
                        .arg(length, 0, 'f', 1)
                        .arg(samples.size())
                        .arg(toQString(lookup)));
}

void CPyProfile::define(py::module_& module)
{
    // Registers the layout under the names that toFrame() selects columns by, so renaming one here
    // means changing it there. It has to come before dtype::of<row_t>(), used for SAMPLE_DTYPE
    // below and in take().
    PYBIND11_NUMPY_DTYPE_EX(CPyProfile::row_t, distance, "distance", length, "length", lat, "lat", lon, "lon", lookupCode,
                            "lookup_code", labelCode, "label_code", surfaceClassCode, "surface_class_code", wayTypeCode,
                            "way_type_code", way, "way");
    // The fields are start and end because "from" is a reserved word in Python, which namedtuple
    // refuses as a field name. The released reference belongs to the static pointer for the life
    // of the process.
    stretchType = namedTuple("Stretch", py::make_tuple("start", "end", "surface_class"),
                             "A run of samples of one surface class (its key), or of samples without data (\"no data\"), "
                             "from start to end metres along the track.")
                      .release()
                      .ptr();
    module.add_object("Stretch", py::handle(stretchType));
    breakType = namedTuple("Break", py::make_tuple("start", "end", "reason"),
                           "A stretch of a matched track off the matched path, from start to end metres along it: "
                           "\"no way\" within the matching radius, or \"no route\" on the ways joining the stretches around it.")
                    .release()
                    .ptr();
    module.add_object("Break", py::handle(breakType));
    module.attr("SAMPLE_DTYPE") = py::dtype::of<row_t>();

    // No constructor is bound, so Python gets a Profile only from profile(). The attributes cannot
    // be reassigned, but the dicts, lists and array are handed out as the objects held here, not
    // as copies, so a caller's change to their contents shows in later reads and in to_frame().
    py::class_<CPyProfile>(module, "Profile", R"doc(
The surface along a track: length (metres), the metres per surface class,
way type and label (dicts by English key, "no data" included), stretches (a
list of Stretch), samples (a structured array of SAMPLE_DTYPE, one row per
piece of the track: distance along and length in metres, lat, lon, and the
numbers of the lookup that answered, label, class and way type, -1 without
data, with the way's OSM id, 0 without), and what the lookup used: step,
lookup, travel (the mode the matched lookup used, told or, with
travel_estimated, found from the track's speed; "any" for the cell and
nearest lookups), gps_accuracy (metres, told or estimated, None for the
cell and nearest lookups), median_speed (m/s, NaN without times), radius,
and breaks, the stretches of a matched track off the matched path (a list
of Break).
)doc")
        .def_readonly("length", &CPyProfile::length)
        .def_readonly("no_data", &CPyProfile::noData)
        .def_readonly("classes", &CPyProfile::classes)
        .def_readonly("way_types", &CPyProfile::wayTypes)
        .def_readonly("labels", &CPyProfile::labels)
        .def_readonly("stretches", &CPyProfile::stretches)
        .def_readonly("samples", &CPyProfile::samples)
        .def_readonly("step", &CPyProfile::step)
        .def_readonly("lookup", &CPyProfile::lookup)
        .def_readonly("travel", &CPyProfile::travel)
        .def_readonly("travel_estimated", &CPyProfile::travelEstimated)
        .def_readonly("gps_accuracy", &CPyProfile::gpsAccuracy)
        .def_readonly("gps_accuracy_estimated", &CPyProfile::gpsAccuracyEstimated)
        .def_readonly("median_speed", &CPyProfile::medianSpeed)
        .def_readonly("breaks", &CPyProfile::breaks)
        .def_readonly("radius", &CPyProfile::radius)
        .def("to_frame", &CPyProfile::toFrame, R"doc(
The samples as a pandas DataFrame: distance, length, lat, lon, then lookup,
label, surface_class and way_type as categoricals of their keys (missing
without data) and way. Raises ImportError without pandas.
)doc")
        .def("__repr__", &CPyProfile::repr);

    module.def(
        "profile",
        [](CPySurfaceDb& db, const py::object& track, double step, const std::string& lookup, const std::optional<std::string>& travel,
           std::optional<double> gpsAccuracy, std::optional<double> radius) {
            // An argument left as None stays an empty optional in the request, which lets
            // optionsOf() tell "not given" from a value such as 0.
            request_t request;
            request.step = step;
            request.lookup = QString::fromStdString(lookup);
            if (travel)
                request.travel = QString::fromStdString(*travel);
            request.gpsAccuracy = gpsAccuracy;
            request.radius = radius;
            return compute(db, track, request);
        },
        py::arg("db"), py::arg("track"), py::arg("step") = 10.0, py::arg("lookup") = "matched", py::arg("travel") = py::none(),
        py::arg("gps_accuracy") = py::none(), py::arg("radius") = py::none(), R"doc(
The surface along a track, as brv_surfaceinfo DB --track FILE reports it.

track is a track file's path, a Track, one array of points (a structured
array with lat and lon, such as a Track's polylines, or rows of lat, lon and
optionally time and elevation) or a sequence of them, each a polyline.
Every step metres at most a sample is looked up by lookup: "matched" (the
ways the track follows), "cell" or "nearest". travel ("any", "car", "bike",
"foot"), gps_accuracy (metres) and radius (metres, how far the lookup in
use looks for ways) default, given as None, to the library's own choice:
the travel mode and GPS accuracy found from the track itself, as "auto"
for travel does.
Raises ValueError for a value refused, FileError when a file cannot be
read. The GIL is released while the profile is computed.
)doc");
}
