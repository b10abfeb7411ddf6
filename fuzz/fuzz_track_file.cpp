// A track file as a host reads it: the first byte picks the name it is read
// under (GPX, GeoJSON, or neither), the rest is the file. Checks the reader's
// promises: a file read gives only points on the globe, a refused one gives
// none and an error that begins with the file's name.

#include "CTrackFile.h"
#include "FuzzInput.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const names[] = {"track.gpx", "track.geojson", "track.txt"};
    const QString name = QString::fromLatin1(names[data[0] % 3]);
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    CTrackFile track;
    if (!track.parse(name, text)) {
        if (!track.polylines().isEmpty())
            fuzzViolation("a refused file kept polylines");
        if (!track.errorString().startsWith(name + QLatin1Char(':')))
            fuzzViolation("an error that does not name the file");
        return 0;
    }
    if (track.polylines().isEmpty() || track.name().isEmpty())
        fuzzViolation("a file read without polylines or name");
    for (const CSurfaceProfile::polyline_t& line : track.polylines()) {
        if (line.isEmpty())
            fuzzViolation("an empty polyline");
        for (const CSurfaceProfile::point_t& p : line) {
            if (!(p.lat >= -90.0 && p.lat <= 90.0 && p.lon >= -180.0 && p.lon <= 180.0))
                fuzzViolation("a point off the globe");
        }
    }
    return 0;
}
