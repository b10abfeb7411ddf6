#ifndef CPYANSWERS_H
#define CPYANSWERS_H

#include "CSurfaceLookup.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <QtGlobal>

#include <optional>

// The answers of a lookup in Python: one point's as the named tuple Answer
// (keys, their numbers and the way), many points' as a structured array of
// rows, where a point without data has found false, the numbers -1 and the
// way 0.
class CPyAnswers
{
public:
    // One row of the structured array; its fields keep the names and order
    // of the dtype.
    struct row_t
    {
        bool found = false;
        qint8 labelCode = -1;
        qint8 surfaceClassCode = -1;
        qint8 wayTypeCode = -1;
        qint64 way = 0;
    };

    CPyAnswers() = delete;

    static void define(pybind11::module_& module);

    // None for no answer.
    static pybind11::object answer(const std::optional<CSurfaceLookup::answer_t>& answer);
    static row_t row(const std::optional<CSurfaceLookup::answer_t>& answer);
    static pybind11::dtype rowType();
};

#endif // CPYANSWERS_H
