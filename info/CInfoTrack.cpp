#include "CInfoTrack.h"

#include <new>

bool CInfoTrack::compute(CSurfaceLookup& lookup, const SurfaceInfo::options_t& options)
{
    if (!track.read(options.track)) {
        error = track.errorString();
        return false;
    }
    profileSettings = {options.step, options.radius};
    if (!trackProfile.compute(lookup, track.polylines(), profileSettings)) {
        error = tr("%1: %2").arg(options.track, trackProfile.errorString());
        return false;
    }
    try {
        trackLines = CSurfaceTrackLines::make(trackProfile, track.polylines());
    } catch (const std::bad_alloc&) {
        error = tr("%1: not enough memory for the lines of the profile").arg(options.track);
        return false;
    }
    return true;
}
