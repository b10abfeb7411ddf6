#include "CPyErrors.h"

namespace py = pybind11;

namespace {

// Made once when the module is imported and kept for the process, as
// Python keeps the module itself.
PyObject* fileErrorType = nullptr;

} // namespace

void CPyErrors::define(py::module_& module)
{
    fileErrorType = PyErr_NewExceptionWithDoc("brv_surface.FileError",
                                              "A database or track file that cannot be read; filename is the path given.",
                                              PyExc_OSError, nullptr);
    if (!fileErrorType)
        throw py::error_already_set();
    module.add_object("FileError", py::handle(fileErrorType));
}

void CPyErrors::raiseFileError(const QString& text, const py::object& filename)
{
    py::object error = py::reinterpret_borrow<py::object>(fileErrorType)(text.toStdString());
    error.attr("filename") = filename;
    PyErr_SetObject(fileErrorType, error.ptr());
    throw py::error_already_set();
}

void CPyErrors::raiseValueError(const QString& text)
{
    throw py::value_error(text.toStdString());
}
