/*
 * Reads a track, computes its surface profile and makes the lines of that profile on demand, so
 * compute() must succeed before makeLines().
 */
#include "CInfoTrack.h"

#include "CEchoedText.h"

bool CInfoTrack::compute(CSurfaceLookup& lookup, const SurfaceInfo::options_t& options)
{
    if (!track.read(options.track)) {
        error = track.errorString();
        return false;
    }
    profileSettings = {options.step, options.radius, options.lookup, options.travel, options.gpsAccuracy, options.matchRadius};
    if (!trackProfile.compute(lookup, track.polylines(), profileSettings)) {
        error = tr("%1: %2").arg(CEchoedText::of(options.track), trackProfile.errorString());
        return false;
    }
    trackFile = options.track;
    return true;
}

bool CInfoTrack::makeLines()
{
    // The result is kept even when it is false, so a failed attempt is not repeated but reports
    // its error again.
    if (!linesMade)
        linesMade = CSurfaceTrackLines::make(trackProfile, track.polylines(), trackLines);
    if (!*linesMade)
        error = tr("%1: not enough memory for the lines of the profile").arg(CEchoedText::of(trackFile));
    return *linesMade;
}
