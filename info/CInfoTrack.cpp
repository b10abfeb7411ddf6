/*
 * Reads a track file and computes its surface profile, then makes the profile's lines on request;
 * makeLines() works from what compute() stored, so compute() has to succeed first.
 */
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
    trackFile = options.track;
    return true;
}

bool CInfoTrack::makeLines()
{
    // The outcome is kept, failure included: after a bad_alloc a later call reports the same error
    // without trying again.
    if (!linesMade) {
        // A profile of many short stretches makes as many lines.
        try {
            trackLines = CSurfaceTrackLines::make(trackProfile, track.polylines());
            linesMade = true;
        } catch (const std::bad_alloc&) {
            trackLines.clear();
            linesMade = false;
        }
    }
    if (!*linesMade)
        error = tr("%1: not enough memory for the lines of the profile").arg(trackFile);
    return *linesMade;
}
