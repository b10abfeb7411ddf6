/*
 * Answers for Python which surface lies under one point or many, from a single database file or a
 * set, both reached through one CSurfaceLookup pointer. The constructor picks the reader; cell()
 * and nearest() then choose between one point and arrays by the inputs' dimension and hand on a
 * function pointer, so that both questions share the code for each form. Python objects are
 * converted before and after the reader works, since run() gives up the GIL and takes the object's
 * lock in between. A failed read ends as an exception that carries the paths kept from
 * construction.
 */
#include "CPySurfaceDb.h"

#include "CPyAnswers.h"
#include "CPyErrors.h"
#include "PyText.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <QFileInfo>

#include <chrono>

#include <vector>

namespace py = pybind11;

namespace {

using coordinates_t = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Takes the radius without using it, so that a cell lookup fits ask_t just as the nearest one
// does.
bool askCell(CSurfaceLookup& lookup, double lat, double lon, double, std::optional<CSurfaceLookup::answer_t>& answer)
{
    return lookup.cellAnswer(lat, lon, answer);
}

bool askNearest(CSurfaceLookup& lookup, double lat, double lon, double radius, std::optional<CSurfaceLookup::answer_t>& answer)
{
    return lookup.nearestAnswer(lat, lon, radius, answer);
}

// A number rather than an array of them: Python's own, or numpy's scalars
// and arrays of no dimension.
bool isScalar(const py::object& value)
{
    // Python's numbers are settled here without a call into numpy. A numpy float64 passes too,
    // being a subclass of float; a float32 goes on to ndim, which gives 0 for it and 1 for a flat
    // list.
    if (PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr()))
        return true;
    return py::module_::import("numpy").attr("ndim")(value).cast<int>() == 0;
}

// Lists, integer arrays and slices with gaps become doubles packed in row order, which lets
// answers() walk plain pointers. An array that already has this form is used without a copy.
coordinates_t coordinates(const py::object& values)
{
    coordinates_t array = coordinates_t::ensure(values);
    if (!array)
        throw py::error_already_set();
    return array;
}

// Gives (2, 3) for two axes, (3) for one and () for none.
QString shapeText(const py::array& array)
{
    QStringList sizes;
    for (py::ssize_t axis = 0; axis < array.ndim(); ++axis)
        sizes.append(QString::number(array.shape(axis)));
    return QLatin1Char('(') + sizes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Many points take long: Python's signal handlers (KeyboardInterrupt for
// Ctrl-C) are run every kSignalInterval, looked at every kSignalPoints. Not
// more often, as taking the GIL waits for a thread that holds it.
constexpr py::ssize_t kSignalPoints = 1024;
// At 5 microseconds a point, for example, 1024 points take about 5 ms, so some twenty looks at the
// clock pass before one takes the GIL.
constexpr std::chrono::milliseconds kSignalInterval{100};

class CSignalCheck
{
public:
    // Whether a handler raised, which leaves its exception set as the
    // thread's error; asked without the GIL.
    bool raised()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < kSignalInterval)
            return false;
        last = now;
        // The object's lock is held while this waits for the GIL. That does not block against a
        // second call on the object, as withReader() lets go of the GIL before it waits for the
        // lock. PyErr_CheckSignals runs handlers in the main thread only and gives 0 in others.
        const py::gil_scoped_acquire gil;
        return PyErr_CheckSignals() != 0;
    }

private:
    // Counting from construction, a loop shorter than the interval ends without taking the GIL
    // here.
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

// A str, bytes or os.PathLike is one path; anything else iterable holds
// several.
bool isOnePath(const py::object& source)
{
    // A str has to be caught here, since it is iterable too and would fall apart into its
    // characters as paths.
    return py::isinstance<py::str>(source) || py::isinstance<py::bytes>(source) || py::hasattr(source, "__fspath__");
}

} // namespace

// Once this returns, exactly one of single and set is filled and lookup points at it; the other
// methods test single alone to tell which. No lock is taken, as no other thread has the object
// yet.
CPySurfaceDb::CPySurfaceDb(const py::object& source)
{
    QStringList paths;
    if (isOnePath(source)) {
        paths.append(toPath(source));
        given = py::str(py::module_::import("os").attr("fsdecode")(source));
    } else {
        // A generator can be walked only once, so its decoded paths are kept in a list for later
        // error texts.
        py::list list;
        for (const py::handle path : source) {
            paths.append(toPath(path));
            list.append(py::module_::import("os").attr("fsdecode")(path));
        }
        given = list;
    }
    // One file alone is that file's reader; a folder or a list is a set,
    // also of one file, as a set reads the folder's files by its rules.
    const bool oneFile = isOnePath(source) && !QFileInfo(paths.first()).isDir();
    // Carries the reader's text out of the block below: a Python exception can be raised only with
    // the GIL, which is back at the block's end.
    QString error;
    {
        const py::gil_scoped_release release;
        if (oneFile) {
            single = std::make_unique<CSurfaceDb>(paths.first());
            lookup = single.get();
        } else {
            set = std::make_unique<CSurfaceDbSet>(paths);
            lookup = set.get();
        }
        if (!lookup->isValid())
            error = lookup->errorString();
    }
    if (!error.isEmpty())
        CPyErrors::raiseFileError(error, given);
}

py::object CPySurfaceDb::cell(const py::object& lat, const py::object& lon)
{
    // A number paired with an array goes to answers(), which refuses the shapes () and (n) instead
    // of repeating the number for each point.
    return isScalar(lat) && isScalar(lon) ? answer(lat, lon, 0.0, &askCell) : answers(lat, lon, 0.0, &askCell);
}

py::object CPySurfaceDb::nearest(const py::object& lat, const py::object& lon, double radius)
{
    return isScalar(lat) && isScalar(lon) ? answer(lat, lon, radius, &askNearest) : answers(lat, lon, radius, &askNearest);
}

py::object CPySurfaceDb::answer(const py::object& lat, const py::object& lon, double radius, ask_t ask)
{
    // The casts touch Python objects and so come before run(), which works without the GIL.
    const double latitude = lat.cast<double>();
    const double longitude = lon.cast<double>();
    std::optional<CSurfaceLookup::answer_t> found;
    run([&](CSurfaceLookup& reader) { return ask(reader, latitude, longitude, radius, found); });
    // Reached only when the read succeeded, so an empty found means no data here and not a
    // failure.
    return CPyAnswers::answer(found);
}

py::object CPySurfaceDb::answers(const py::object& lat, const py::object& lon, double radius, ask_t ask)
{
    const coordinates_t latitudes = coordinates(lat);
    const coordinates_t longitudes = coordinates(lon);
    // The number of axes is compared first, as std::equal reads as many lengths from the second
    // shape as the first one has.
    if (latitudes.ndim() != longitudes.ndim()
        || !std::equal(latitudes.shape(), latitudes.shape() + latitudes.ndim(), longitudes.shape()))
        CPyErrors::raiseValueError(tr("lat and lon differ in shape: %1 and %2").arg(shapeText(latitudes), shapeText(longitudes)));

    std::vector<py::ssize_t> shape(latitudes.shape(), latitudes.shape() + latitudes.ndim());
    py::array result(CPyAnswers::rowType(), shape);
    auto* rows = static_cast<CPyAnswers::row_t*>(result.mutable_data());
    // Inputs and result are all in row order, so one flat index serves the three: for the shape
    // (2, 3) count is 6, and i = 4 is row 1, column 1 in each. The pointers stay valid without the
    // GIL because this function holds the arrays.
    const double* la = latitudes.data();
    const double* lo = longitudes.data();
    const py::ssize_t count = latitudes.size();
    bool interrupted = false;
    run([&](CSurfaceLookup& reader) {
        std::optional<CSurfaceLookup::answer_t> found;
        CSignalCheck signals;
        for (py::ssize_t i = 0; i < count; ++i) {
            // False makes run() raise FileError; the rows filled so far are dropped with the
            // result.
            if (!ask(reader, la[i], lo[i], radius, found))
                return false;
            // A point without data gets its row too, as the new array's memory starts unset.
            rows[i] = CPyAnswers::row(found);
            // First true at i = 1023, so fewer than 1024 points never look at the clock.
            if ((i + 1) % kSignalPoints == 0 && signals.raised()) {
                // An interrupt is no read error: the work still returns true, so that run() does
                // not raise FileError over the handler's exception.
                interrupted = true;
                break;
            }
        }
        return true;
    });
    // Constructing error_already_set fetches the pending exception, which needs the GIL; hence the
    // throw after run() and not within the loop.
    if (interrupted)
        throw py::error_already_set();
    return result;
}

void CPySurfaceDb::raiseReadError() const
{
    CPyErrors::raiseFileError(lookup->errorString(), given);
}

py::dict CPySurfaceDb::metadata() const
{
    const auto metaOf = [](const CSurfaceDb& db) {
        py::dict meta;
        const QHash<QString, QString> rows = db.metaData();
        QStringList keys = rows.keys();
        // A QHash has no fixed order, while a Python dict keeps the order of insertion; sorting
        // makes the dict come out alike each time.
        keys.sort();
        for (const QString& key : keys)
            meta[toPython(key)] = toPython(rows.value(key));
        return meta;
    };
    if (single)
        return metaOf(*single);
    // A set gives this outer dict also when it holds one file, so the form of the result follows
    // is_set and not the number of files.
    py::dict byFile;
    for (int i = 0; i < set->count(); ++i)
        byFile[toPython(set->database(i).filePath())] = metaOf(set->database(i));
    return byFile;
}

py::list CPySurfaceDb::paths() const
{
    py::list list;
    if (single) {
        list.append(toPython(single->filePath()));
    } else {
        for (int i = 0; i < set->count(); ++i)
            list.append(toPython(set->database(i).filePath()));
    }
    return list;
}

py::tuple CPySurfaceDb::bbox() const
{
    // QRectF calls its smallest y the top, so top() is the southern edge: x 7.4, y 43.7, width 0.1
    // and height 0.1 give (43.7, 7.4, 43.8, 7.5).
    const QRectF box = single ? single->boundingBox() : set->boundingBox();
    // The box's x is the longitude, its y the latitude.
    return py::make_tuple(box.top(), box.left(), box.bottom(), box.right());
}

qint64 CPySurfaceDb::chunkCount() const
{
    return single ? single->chunkCount() : set->chunkCount();
}

qint64 CPySurfaceDb::wayCount() const
{
    return single ? single->wayCount() : set->wayCount();
}

// Shows SurfaceDb('a') for one file and SurfaceDb(['a', 'b']) for a set, naming the files read
// even where a folder was given.
py::str CPySurfaceDb::repr() const
{
    QStringList names;
    for (const py::handle path : paths())
        names.append(toQString(path));
    return toPython(QStringLiteral("SurfaceDb(%1)").arg(single ? QLatin1Char('\'') + names.first() + QLatin1Char('\'')
                                                              : QStringLiteral("['") + names.join(QStringLiteral("', '")) + QStringLiteral("']")));
}

void CPySurfaceDb::define(py::module_& module)
{
    // No call guard drops the GIL for the bound methods, as they handle Python objects around the
    // lookup; withReader() drops it for the reader's work alone.
    py::class_<CPySurfaceDb>(module, "SurfaceDb", R"doc(
A surface database opened read-only: one file, or several read as one (a
list of files and folders, or one folder, which stands for every
"*.surface.sqlite" file in it).

An object answers one call at a time: a thread that calls it while another
does waits. Threads that each open their own SurfaceDb, also of the same
files, run in parallel, as every call releases the GIL while the reader
works. Raises FileError when a file cannot be opened.
)doc")
        .def(py::init<const py::object&>(), py::arg("path"))
        .def("cell", &CPySurfaceDb::cell, py::arg("lat"), py::arg("lon"), R"doc(
The classification that wins the votes of the point's grid cell: an Answer,
or None for a cell without data. Called with arrays (or sequences) of
latitudes and longitudes of one shape, returns a structured array of that
shape with the fields of ANSWER_DTYPE: found, label_code,
surface_class_code, way_type_code (-1 where nothing was found) and way (0).
Raises FileError when the file cannot be read.
)doc")
        .def("nearest", &CPySurfaceDb::nearest, py::arg("lat"), py::arg("lon"), py::arg("radius") = 25.0, R"doc(
The classification of the way that passes nearest to the point within
radius metres: an Answer, or None when none lies so near. With arrays, a
structured array as cell() gives.
)doc")
        .def_property_readonly("metadata", &CPySurfaceDb::metadata,
                               "The meta table of the file as a dict; of several files, a dict of each file's by its path.")
        .def_property_readonly("paths", &CPySurfaceDb::paths, "The files read, in the order they are read.")
        .def_property_readonly("bbox", &CPySurfaceDb::bbox,
                               "The area of the data: (min_lat, min_lon, max_lat, max_lon) in degrees.")
        .def_property_readonly("chunk_count", &CPySurfaceDb::chunkCount, "The chunks of the ways, as the files count them.")
        .def_property_readonly("way_count", &CPySurfaceDb::wayCount, "The ways, as the files count them.")
        .def_property_readonly("is_set", &CPySurfaceDb::isSet, "Whether several files (or a folder) are read as one.")
        .def("__repr__", &CPySurfaceDb::repr);
}
