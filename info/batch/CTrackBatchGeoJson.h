#ifndef CTRACKBATCHGEOJSON_H
#define CTRACKBATCHGEOJSON_H

#include "CGeoJsonWriter.h"
#include "CTrackBatchOutput.h"

class QIODevice;

// --geojson and --geojsonseq of a batch: the profile lines of every track
// that was read (CSurfaceTrackGeoJson), each with the track's file as its
// first property, their ids counting the lines of all tracks from 1.
class CTrackBatchGeoJson : public CTrackBatchOutput
{
public:
    CTrackBatchGeoJson(QIODevice& device, bool sequence);

    bool add(const CTrackBatch::row_t& row) override;
    bool finish() override;

private:
    CGeoJsonWriter writer;
    qint64 nextId = 1;
};

#endif // CTRACKBATCHGEOJSON_H
