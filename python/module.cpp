// The module brv_surface: the reader library from Python. Each part
// defines its own names; the order makes the types each part names known
// before a later part's functions use them.
#include "CPyAnswers.h"
#include "CPyErrors.h"
#include "CPyKeys.h"
#include "CPyNames.h"
#include "CPyProfile.h"
#include "CPySurfaceDb.h"
#include "CPyTrack.h"

#include <pybind11/pybind11.h>

PYBIND11_MODULE(brv_surface, module)
{
    module.doc() = R"doc(
What surface lies under a point or along a track, read from the surface
databases brv_surfacedb builds from OpenStreetMap extracts.

    import brv_surface
    db = brv_surface.SurfaceDb("monaco.surface.sqlite")
    db.cell(43.7384, 7.4246)            # Answer(label='asphalt', ...) or None
    p = brv_surface.profile(db, "ride.gpx")
    p.classes["paved"] / p.length       # the paved share

Lookups of many points take numpy arrays and give structured arrays; a
profile's samples are one too, and Profile.to_frame() gives them as a
pandas DataFrame. Every call releases the GIL while the reader works.
)doc";
    CPyErrors::define(module);
    CPyKeys::define(module);
    CPyAnswers::define(module);
    CPySurfaceDb::define(module);
    CPyTrack::define(module);
    CPyProfile::define(module);
    CPyNames::define(module);
    module.attr("__version__") = BRV_VERSION;
}
