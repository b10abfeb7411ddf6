/*
 * Streams the lines of each row through one writer kept for the whole batch, which finish() ends.
 */
#include "CTrackBatchGeoJson.h"

#include "CSurfaceTrackGeoJson.h"

CTrackBatchGeoJson::CTrackBatchGeoJson(QIODevice& device, bool sequence)
    : writer(device, sequence)
{}

bool CTrackBatchGeoJson::add(const CTrackBatch::row_t& row)
{
    const bool written = CSurfaceTrackGeoJson::append(writer, row.lines, nextId, row.file);
    // Three lines from id 1 leave 4 for the next row.
    nextId += row.lines.size();
    return written;
}

bool CTrackBatchGeoJson::finish()
{
    return writer.finish();
}
