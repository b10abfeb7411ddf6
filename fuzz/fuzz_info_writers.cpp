// A surface database file as brv_surfaceinfo writes it out: the GeoJSON
// export per chunk and per way, whole and in a box, as a collection and as a
// sequence; the picture; the profile along a track through the file's own
// chunks, matched to the network the file's chunks make and by the cells,
// with its chart and the map under it. An export that succeeds must be the
// GeoJSON it claims, with as many features as it counts, and every position
// in it on the globe (a nodes value that is no blob, or that holds a
// position beyond it, fails the export); whatever fails says why.

#include "CCheckedLookup.h"
#include "CSurfaceDbTables.h"
#include "CSurfaceGeoJson.h"
#include "CSurfaceMap.h"
#include "CSurfaceProfile.h"
#include "CSurfaceProfileChart.h"
#include "FuzzInput.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Small, so that an input costs milliseconds: the narrowest picture, a
// short track of few samples.
constexpr int kWidth = CSurfaceMap::kMinWidth;
constexpr int kTrackPoints = 8;
constexpr double kSamples = 64.0;
// Matching looks at the track every 15 m whatever the step, so a track of
// hostile nodes across the globe would cost seconds; the file's own ways
// lie within a few kilometres of such a track's start.
constexpr double kMaxMatchedMetres = 20000.0;

double clampLat(double lat)
{
    return std::isfinite(lat) ? std::clamp(lat, -90.0, 90.0) : 0.0;
}
double clampLon(double lon)
{
    return std::isfinite(lon) ? std::clamp(lon, -180.0, 180.0) : 0.0;
}

// The file's box as the tool's options could give it: on the globe and
// with an extent.
QRectF areaOf(const QRectF& box)
{
    const double minLat = clampLat(box.top()), maxLat = clampLat(box.bottom());
    const double minLon = clampLon(box.left()), maxLon = clampLon(box.right());
    if (!(minLat < maxLat) || !(minLon < maxLon))
        return QRectF(-0.01, -0.01, 0.02, 0.02);
    return QRectF(minLon, minLat, maxLon - minLon, maxLat - minLat);
}

// Whether every position of a GeoJSON geometry's coordinates lies within
// ±90 degrees of latitude and ±180 of longitude.
bool onTheGlobe(const QJsonValue& coordinates)
{
    const QJsonArray array = coordinates.toArray();
    if (!array.isEmpty() && array.first().isDouble())
        return array.size() >= 2 && std::abs(array[0].toDouble()) <= 180.0 && std::abs(array[1].toDouble()) <= 90.0;
    return std::all_of(array.begin(), array.end(), [](const QJsonValue& inner) { return onTheGlobe(inner); });
}

void checkPositions(const QJsonObject& feature)
{
    if (!onTheGlobe(feature.value(QStringLiteral("geometry")).toObject().value(QStringLiteral("coordinates"))))
        fuzzViolation("the GeoJSON export holds a position beyond the globe");
}

qint64 featuresIn(const QByteArray& text, bool sequence)
{
    if (!sequence) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            fuzzViolation("the GeoJSON export is no JSON object");
        const QJsonArray features = document.object().value(QStringLiteral("features")).toArray();
        for (const QJsonValue& feature : features)
            checkPositions(feature.toObject());
        return features.size();
    }
    qint64 count = 0;
    for (const QByteArray& record : text.split('\x1e')) {
        if (record.isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(record);
        if (!record.endsWith('\n') || !document.isObject())
            fuzzViolation("a record of the GeoJSON sequence is no JSON object and line feed");
        checkPositions(document.object());
        ++count;
    }
    return count;
}

void exportAll(CSurfaceDbTables& db, const QHash<int, CSurface::tags_t>& tags, const QRectF& area)
{
    for (const CSurfaceGeoJson::per_e per : {CSurfaceGeoJson::ePerChunk, CSurfaceGeoJson::ePerWay}) {
        for (const bool sequence : {false, true}) {
            for (const QRectF* box : {static_cast<const QRectF*>(nullptr), &area}) {
                QByteArray text;
                QBuffer out(&text);
                out.open(QIODevice::WriteOnly);
                CSurfaceGeoJson writer;
                if (!writer.write(db, tags, {per, sequence, box}, out)) {
                    if (!writer.readFailed() || writer.errorString().isEmpty())
                        fuzzViolation("an export into memory failed without a read error");
                    continue;
                }
                if (featuresIn(text, sequence) != writer.featureCount())
                    fuzzViolation("the export counts other features than it wrote");
            }
        }
    }
}

void draw(CSurfaceDbTables& db, const QRectF& area)
{
    for (const CSurfaceMap::by_e by : {CSurfaceMap::eByClass, CSurfaceMap::eByWayType}) {
        CSurfaceMap map;
        if (!map.render(db, db.boundingBox(), db.classifiedTags(), {area, kWidth, by, QStringLiteral("fuzz")})
            && map.errorString().isEmpty())
            fuzzViolation("a picture failed without an error text");
    }
}

// A track along the nodes of the first chunks, as a user might record it
// on the ways of the file.
CSurfaceProfile::polyline_t trackOf(CSurfaceDbTables& db)
{
    CSurfaceProfile::polyline_t line;
    db.forEachChunk(nullptr, CSurfaceDbTables::eColumnsGeometry, [&](const CSurfaceDbTables::row_t& row) {
        for (int k = 0; k < row.nodeCount() && line.size() < kTrackPoints; ++k)
            line.append({clampLat(row.lat(k) / SurfaceDbFormat::kE7), clampLon(row.lon(k) / SurfaceDbFormat::kE7)});
        return line.size() < kTrackPoints;
    });
    return line;
}

bool computed(CSurfaceDbTables& db, const QList<CSurfaceProfile::polyline_t>& polylines, const CSurfaceProfile::options_t& options,
              CSurfaceProfile& profile)
{
    CCheckedLookup lookup(db, nullptr);
    if (profile.compute(lookup, polylines, options))
        return true;
    if (profile.errorString().isEmpty())
        fuzzViolation("a profile failed without an error text");
    return false;
}

void profile(CSurfaceDbTables& db)
{
    const QList<CSurfaceProfile::polyline_t> polylines{trackOf(db)};
    double length = 0.0;
    for (qsizetype i = 1; i < polylines[0].size(); ++i)
        length += CSurfaceDb::distance(polylines[0][i - 1].lat, polylines[0][i - 1].lon, polylines[0][i].lat, polylines[0][i].lon);
    // The info tool's default, matched to the file's own network; a track
    // too long to be matched fast takes the cell lookup of a map cursor.
    CSurfaceProfile::options_t options;
    options.step = std::max(1.0, length / kSamples);
    const bool matched = length <= kMaxMatchedMetres;
    if (!matched)
        options.lookup = CSurfaceProfile::eLookupCell;
    CSurfaceProfile profile;
    if (!computed(db, polylines, options, profile))
        return;
    CSurfaceProfileChart chart;
    const CSurfaceProfileChart::map_t map{&db, db.boundingBox(), db.classifiedTags(), polylines};
    if (!chart.render(profile, QStringLiteral("fuzz"), kWidth * 4, &map) && chart.errorString().isEmpty())
        fuzzViolation("a chart failed without an error text");
    if (!matched)
        return;
    // On foot, whose ways differ, and by the cells.
    CSurfaceProfile other;
    options.travel = CSurfaceProfile::eTravelFoot;
    computed(db, polylines, options, other);
    options.travel = CSurfaceProfile::eTravelAny;
    options.lookup = CSurfaceProfile::eLookupCell;
    computed(db, polylines, options, other);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The picture's fonts need the Gui application, without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeFuzzInput("surface.sqlite", data, size);
    {
        CSurfaceDbTables db(path);
        if (db.isValid()) {
            QHash<int, CSurface::tags_t> tags;
            db.readTags(tags);
            const QRectF area = areaOf(db.boundingBox());
            exportAll(db, tags, area);
            draw(db, area);
            profile(db);
        } else if (db.errorString().isEmpty()) {
            fuzzViolation("invalid database without an error text");
        }
    }
    // Every input is a new file at the same path; its classification must
    // not come from the cache of an earlier input.
    CSurfaceDb::releaseShared({});
    return 0;
}
