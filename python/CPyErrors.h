#ifndef CPYERRORS_H
#define CPYERRORS_H

#include <pybind11/pybind11.h>

#include <QString>

// The module's failures as Python sees them: brv_surface.FileError, an
// OSError whose filename is the path the reader could not read, for a
// database or track file; ValueError for a value the reader or the module
// refuses. The text is the reader's own.
//
// Raised with the GIL held, after the reader's work is done.
class CPyErrors
{
public:
    CPyErrors() = delete;

    static void define(pybind11::module_& module);

    // filename is the path as the caller gave it: a text, or a list of them
    // for several databases read as one.
    [[noreturn]] static void raiseFileError(const QString& text, const pybind11::object& filename);
    [[noreturn]] static void raiseValueError(const QString& text);
};

#endif // CPYERRORS_H
