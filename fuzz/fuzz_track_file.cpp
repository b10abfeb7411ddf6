// A track file as a host reads it. The first byte picks the name it is read
// under (bits 0-2: .gpx, .geojson, .txt, .tcx, .kml, .fit, .gpx.gz, none), whether
// the rest is gzip-compressed first (bit 3), and whether a FIT file's CRCs
// are cleared, so that changed bytes reach its decoder (bit 4); the rest is
// the file. Checks the reader's promises: a file read gives only points on
// the globe, a refused one gives none and an error that begins with the
// file's name; and whatever the GPX scanner reads, QXmlStreamReader reads
// the same, times and elevations to the last bit.

#include "CTrackFile.h"
#include "FuzzInput.h"
#include "track/CGpxScanner.h"
#include "track/CGpxTrack.h"

#include <QByteArray>

#include <zlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

QByteArray gzip(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fuzzViolation("zlib did not start");
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        fuzzViolation("zlib did not compress");
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A CRC of zero is one the writer did not compute, which the reader does not
// check: the header's, and the file's after the data size the header gives.
void clearFitCrcs(QByteArray& data)
{
    if (data.size() < 14 || data[0] != 14 || data.mid(8, 4) != ".FIT")
        return;
    data[12] = data[13] = '\0';
    const qint64 dataSize = qint64(quint8(data[4])) | qint64(quint8(data[5])) << 8 | qint64(quint8(data[6])) << 16
                            | qint64(quint8(data[7])) << 24;
    if (14 + dataSize + 2 <= data.size())
        data[14 + dataSize] = data[14 + dataSize + 1] = '\0';
}

// To the last bit; NaN (no time, no elevation) equal to NaN.
bool sameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool samePoints(const QList<CSurfaceProfile::polyline_t>& a, const QList<CSurfaceProfile::polyline_t>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (qsizetype k = 0; k < a[i].size(); ++k) {
            const CSurfaceProfile::point_t &p = a[i][k], &q = b[i][k];
            if (p.lat != q.lat || p.lon != q.lon || !sameValue(p.time, q.time) || !sameValue(p.elevation, q.elevation))
                return false;
        }
    }
    return true;
}

void checkScanner(const QByteArray& text)
{
    CGpxTrack::gpx_t gpx;
    if (!CGpxScanner::scan(text, gpx))
        return;
    CTrackFormat::track_t scanned, reference;
    const bool read = CGpxTrack::parse(QStringLiteral("t.gpx"), text, scanned);
    if (read != CGpxTrack::parseWithXmlReader(QStringLiteral("t.gpx"), text, reference))
        fuzzViolation("the scanner read a file the XML reader refuses, or the other way round");
    if (!samePoints(scanned.lines, reference.lines) || scanned.name != reference.name || scanned.error != reference.error)
        fuzzViolation("the scanner and the XML reader read different tracks");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const names[] = {"track.gpx", "track.geojson", "track.txt",    "track.tcx",
                                        "track.kml", "track.fit",     "track.gpx.gz", "track"};
    const QString name = QString::fromLatin1(names[data[0] & 7]);
    QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 16)
        clearFitCrcs(text);
    checkScanner(text);
    if (data[0] & 8)
        text = gzip(text);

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
