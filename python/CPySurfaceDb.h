#ifndef CPYSURFACEDB_H
#define CPYSURFACEDB_H

#include "CSurfaceDb.h"
#include "CSurfaceDbSet.h"
#include "CSurfaceLookup.h"

#include <pybind11/pybind11.h>

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <mutex>

// brv_surface.SurfaceDb: one database file, or several (a list of files and
// folders, or one folder) read as one.
//
// The reader belongs to one thread at a time: every call on an object takes
// its lock with the GIL released, so that a second thread using the same
// object waits for the first, while threads with objects of their own,
// also of the same files, run at once.
class CPySurfaceDb
{
    Q_DECLARE_TR_FUNCTIONS(CPySurfaceDb)

public:
    explicit CPySurfaceDb(const pybind11::object& source);

    static void define(pybind11::module_& module);

    pybind11::object cell(const pybind11::object& lat, const pybind11::object& lon);
    pybind11::object nearest(const pybind11::object& lat, const pybind11::object& lon, double radius);

    pybind11::dict metadata() const;
    pybind11::list paths() const;
    pybind11::tuple bbox() const;
    qint64 chunkCount() const;
    qint64 wayCount() const;
    bool isSet() const { return set != nullptr; }
    pybind11::str repr() const;

    // Runs work(lookup) on the reader without the GIL, under the object's
    // lock, and gives what it returns.
    template <typename Work>
    auto withReader(Work&& work)
    {
        const pybind11::gil_scoped_release release;
        const std::lock_guard<std::mutex> lock(busy);
        return work(*lookup);
    }
    // The same for work that returns false when the reader fails: raises
    // FileError then.
    template <typename Work>
    void run(Work&& work)
    {
        if (!withReader(std::forward<Work>(work)))
            raiseReadError();
    }
    // The path or paths as the caller gave them, for errors.
    const pybind11::object& source() const { return given; }

private:
    // What a lookup asks of one point or each of many.
    using ask_t = bool (*)(CSurfaceLookup& lookup, double lat, double lon, double radius,
                           std::optional<CSurfaceLookup::answer_t>& answer);

    pybind11::object answer(const pybind11::object& lat, const pybind11::object& lon, double radius, ask_t ask);
    pybind11::object answers(const pybind11::object& lat, const pybind11::object& lon, double radius, ask_t ask);
    [[noreturn]] void raiseReadError() const;

    pybind11::object given;
    std::unique_ptr<CSurfaceDb> single;
    std::unique_ptr<CSurfaceDbSet> set;
    CSurfaceLookup* lookup = nullptr;
    std::mutex busy;
};

#endif // CPYSURFACEDB_H
