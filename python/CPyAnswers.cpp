/*
 * Turns a lookup's optional answer into what Python receives: a named tuple for a single point, or
 * a plain row for a structured array. define() has to run before the rest, since it registers the
 * row layout and fills the static type pointer that answer() calls.
 */
#include "CPyAnswers.h"

#include "PyText.h"

namespace py = pybind11;

namespace {

// Made once when the module is imported and kept for the process.
PyObject* answerType = nullptr;

} // namespace

void CPyAnswers::define(py::module_& module)
{
    // Has to come before rowType() is called below: pybind11 throws when asked for the dtype of a
    // struct that is not registered.
    PYBIND11_NUMPY_DTYPE_EX(CPyAnswers::row_t, found, "found", labelCode, "label_code", surfaceClassCode, "surface_class_code",
                            wayTypeCode, "way_type_code", way, "way");
    py::object type = py::module_::import("collections")
                          .attr("namedtuple")("Answer", py::make_tuple("label", "surface_class", "way_type", "label_code",
                                                                       "surface_class_code", "way_type_code", "way"));
    type.attr("__module__") = "brv_surface";
    type.attr("__doc__") = "What a lookup found at a point: the label, surface class and way type by their English keys, "
                           "their numbers (positions in LABELS, CLASSES and WAY_TYPES) and the OSM id of the way.";
    // release() leaves this reference to the static pointer, and add_object() takes one of its
    // own, so answerType stays valid even if the module's attribute is deleted.
    answerType = type.release().ptr();
    module.add_object("Answer", py::handle(answerType));
    module.attr("ANSWER_DTYPE") = rowType();
}

py::object CPyAnswers::answer(const std::optional<CSurfaceLookup::answer_t>& answer)
{
    if (!answer)
        return py::none();
    const CSurface::info_t& info = answer->info;
    return py::reinterpret_borrow<py::object>(answerType)(
        toPython(CSurface::labelKey(info.label)), toPython(CSurface::classKey(info.surfaceClass)),
        toPython(CSurface::wayTypeKey(info.waytype)), int(info.label), int(info.surfaceClass), int(info.waytype), answer->way);
}

CPyAnswers::row_t CPyAnswers::row(const std::optional<CSurfaceLookup::answer_t>& answer)
{
    if (!answer)
        return {};
    // Filled by position, so the values must follow the field order of row_t.
    return {true, qint8(answer->info.label), qint8(answer->info.surfaceClass), qint8(answer->info.waytype), answer->way};
}

py::dtype CPyAnswers::rowType()
{
    return py::dtype::of<row_t>();
}
