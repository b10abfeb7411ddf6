// A surface database file as a host opens it: metadata only, then fully,
// followed by rectangle queries, cell lookups and nearest-way lookups at
// points taken from the file's own chunks and at points picked by the input.

#include "CSurfaceDb.h"
#include "FuzzInput.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Lookups at most per input, to keep an input with many chunks fast.
constexpr int kMaxChunkPoints = 64;
constexpr int kInputPoints = 16;

// Positions a host could ask about: finite and on the globe.
double clampLat(double lat)
{
    return std::isfinite(lat) ? std::clamp(lat, -90.0, 90.0) : 0.0;
}
double clampLon(double lon)
{
    return std::isfinite(lon) ? std::clamp(lon, -180.0, 180.0) : 0.0;
}

// The same input always asks the same questions.
class CPoints
{
public:
    CPoints(const uint8_t* data, size_t size)
        : state(0xcbf29ce484222325ull)
    {
        for (size_t i = 0; i < size; ++i)
            state = (state ^ data[i]) * 0x100000001b3ull;
    }
    double unit()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53);
    }

private:
    uint64_t state;
};

void ask(CSurfaceDb& db, double lat, double lon, double radius)
{
    lat = clampLat(lat);
    lon = clampLon(lon);
    const auto cell = db.lookupCell(lat, lon);
    // A second lookup in the cell is answered from the cache and must agree.
    if (db.lookupCell(lat, lon) != cell)
        fuzzViolation("two lookups in one cell gave different answers");
    db.lookupNearest(lat, lon, radius);
}

void readMetaOnly(const QString& path)
{
    CSurfaceDb db(path, CSurfaceDb::eModeMetaOnly);
    if (!db.isValid()) {
        if (db.errorString().isEmpty())
            fuzzViolation("invalid reader without an error text");
        return;
    }
    db.osmTimestamp();
    db.created();
    db.chunkCount();
    CSurfaceDb::areaText(db.boundingBox());
    if (db.lookupCell(0, 0) || db.lookupNearest(0, 0, 1000))
        fuzzViolation("a metadata-only reader answered a lookup");
}

void readFull(const QString& path, const uint8_t* data, size_t size)
{
    CSurfaceDb db(path, CSurfaceDb::eModeFull);
    if (!db.isValid()) {
        if (db.errorString().isEmpty())
            fuzzViolation("invalid reader without an error text");
        if (db.lookupCell(0, 0) || db.lookupNearest(0, 0, 1000))
            fuzzViolation("an invalid reader answered a lookup");
        return;
    }
    const QRectF box = db.boundingBox();
    QList<CSurfaceDb::chunk_t> chunks;
    if (db.query(clampLat(box.top()), clampLat(box.bottom()), clampLon(box.left()), clampLon(box.right()), chunks)) {
        int points = 0;
        for (const CSurfaceDb::chunk_t& chunk : chunks) {
            for (qsizetype i = 0; i + 1 < chunk.nodes.size() && points < kMaxChunkPoints; i += 2, ++points) {
                const double lat = chunk.nodes[i] / 1e7;
                const double lon = chunk.nodes[i + 1] / 1e7;
                ask(db, lat, lon, 5 + points);
                if (i + 3 < chunk.nodes.size())
                    ask(db, (lat + chunk.nodes[i + 2] / 1e7) / 2, (lon + chunk.nodes[i + 3] / 1e7) / 2, 1);
            }
        }
    }
    CPoints points(data, size);
    for (int i = 0; i < kInputPoints; ++i) {
        // Mostly inside the covered area, now and then anywhere, the poles
        // and the 180th meridian included.
        const bool anywhere = points.unit() < 0.25;
        const double lat = anywhere ? points.unit() * 180 - 90 : box.top() + points.unit() * box.height();
        const double lon = anywhere ? points.unit() * 360 - 180 : box.left() + points.unit() * box.width();
        ask(db, lat, lon, std::pow(10.0, points.unit() * 6 - 1));
    }
    ask(db, 90, 180, 100);
    ask(db, -89.9999, -179.9999, 50);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The SQL driver is a plugin, and plugins need the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeFuzzInput("surface.sqlite", data, size);
    readMetaOnly(path);
    readFull(path, data, size);
    // Every input is a new file at the same path; its classification must
    // not come from the cache of an earlier input.
    CSurfaceDb::releaseShared({});
    return 0;
}
