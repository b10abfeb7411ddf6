#ifndef CINFOTRACK_H
#define CINFOTRACK_H

#include "CSurfaceProfile.h"
#include "CSurfaceTrackLines.h"
#include "CTrackFile.h"
#include "SurfaceInfoOptions.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

class CSurfaceLookup;

// The track of a run: the file read, its profile on the run's database and
// the profile as lines, which every output of the track shares. The lines
// are made only for an output that asks for them.
class CInfoTrack
{
    Q_DECLARE_TR_FUNCTIONS(CInfoTrack)

public:
    // Reads options.track and computes its profile with the lookup, step,
    // radii and travel mode of options; false with errorString().
    bool compute(CSurfaceLookup& lookup, const SurfaceInfo::options_t& options);
    // Makes the lines of the profile once; false with errorString().
    bool makeLines();

    const CTrackFile& file() const { return track; }
    const CSurfaceProfile& profile() const { return trackProfile; }
    CSurfaceProfile::options_t settings() const { return profileSettings; }
    const QList<CSurfaceTrackLines::line_t>& lines() const { return trackLines; }
    QString errorString() const { return error; }

private:
    CTrackFile track;
    CSurfaceProfile trackProfile;
    CSurfaceProfile::options_t profileSettings;
    QString trackFile;
    std::optional<bool> linesMade;
    QList<CSurfaceTrackLines::line_t> trackLines;
    QString error;
};

#endif // CINFOTRACK_H
