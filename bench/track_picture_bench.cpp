// What drawing a track over the map adds to brv_surfaceinfo --track --png.
//
//   track_picture_bench DATABASE [STEP [ROUNDS [TOOL]]]
//
// DATABASE is a surface database built beforehand, best one of a tiled
// extract; nothing is built here. Four tracks are written as GPX files first,
// outside the timed part: a Lissajous curve of 300,000 and one of 3,000,000
// points over the database's area, the same curve at two densities, and a
// walk of 300,000 and one of 3,000,000 points of about a metre each, wandering
// within 1.2 x 1.25 km at the area's middle (a dense track on a map zoomed
// in: several points in every pixel, crossing itself everywhere). For each
// track, ROUNDS times (default 3), the tool (default the one built with this
// bench; TOOL names another, such as an older build) runs as its own process
// with the profile sampled every STEP metres (default 1000):
//
//   bands   --track T --png P
//   map     --track T --png P --map
//   alone   DATABASE --png P, the database's chunks without a track
//
// and the bench prints per round the processor seconds of each (user and
// system time of that one process, which other work on the machine changes
// less than the time on the clock) and the ratios map /
// bands, which should stay at most 2, and (map - bands) / alone, what the map
// above the bands costs against the same chunks drawn alone, which should
// stay about 1: the track's points must cost next to nothing beside them.

#include "CSurfaceDb.h"
#include "FlatEarth.h"
#include "ToolRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Three turns in latitude against four in longitude, within the middle 90 %
// of the area: the curve crosses itself and the area many times, as a long
// ride or a season of rides in one file would.
bool writeTrack(const QString& path, const QRectF& area, qint64 points)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"track_picture_bench\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>bench</name><trkseg>\n";
    const QPointF centre = area.center();
    for (qint64 i = 0; i < points; ++i) {
        const double t = 2.0 * kPi * double(i) / double(points);
        const double lat = centre.y() + 0.45 * area.height() * std::sin(3.0 * t + 0.5);
        const double lon = centre.x() + 0.45 * area.width() * std::sin(4.0 * t);
        text += "<trkpt lat=\"" + QByteArray::number(lat, 'f', 7) + "\" lon=\"" + QByteArray::number(lon, 'f', 7) + "\"/>\n";
        if (text.size() > (1 << 20)) {
            if (file.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    text += "</trkseg></trk></gpx>\n";
    return file.write(text) == text.size();
}

// A walk that turns a little at every step and bounces off the sides of its
// box; the same seed gives the same walk in every run.
bool writeWalk(const QString& path, const QRectF& area, qint64 points)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"track_picture_bench\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>walk</name><trkseg>\n";
    const QPointF centre = area.center();
    const double height = 1200.0 / FlatEarth::kMetresPerDegree;
    const double width = 1250.0 / FlatEarth::metresPerDegreeLon(centre.y());
    std::mt19937 random(1);
    std::normal_distribution<double> turn(0.0, 0.3);
    double x = 0.5, y = 0.5, heading = 0.0;
    for (qint64 i = 0; i < points; ++i) {
        heading += turn(random);
        x += 0.0008 * std::cos(heading);
        y += 0.0008 * std::sin(heading);
        if (x < 0.0 || x > 1.0) {
            heading = kPi - heading;
            x = std::clamp(x, 0.0, 1.0);
        }
        if (y < 0.0 || y > 1.0) {
            heading = -heading;
            y = std::clamp(y, 0.0, 1.0);
        }
        const double lat = centre.y() + (y - 0.5) * height, lon = centre.x() + (x - 0.5) * width;
        text += "<trkpt lat=\"" + QByteArray::number(lat, 'f', 7) + "\" lon=\"" + QByteArray::number(lon, 'f', 7) + "\"/>\n";
        if (text.size() > (1 << 20)) {
            if (file.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    text += "</trkseg></trk></gpx>\n";
    return file.write(text) == text.size();
}

// The processor seconds of the tool's process, or a negative number when it
// failed.
double processorSeconds(const QStringList& arguments)
{
    const toolRun_t run = runTool(arguments);
    return run.status == 0 ? run.processorSeconds : -1.0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 2 || args.size() > 5) {
        QTextStream(stderr) << "usage: track_picture_bench DATABASE [STEP [ROUNDS [TOOL]]]\n";
        return 2;
    }
    const QString database = args[1];
    const QString step = args.value(2, QStringLiteral("1000"));
    const int rounds = qMax(1, args.value(3, QStringLiteral("3")).toInt());
    const QString tool = args.value(4, QStringLiteral(BRV_SURFACEINFO));

    QRectF area;
    {
        CSurfaceDb db(database, CSurfaceDb::eModeMetaOnly);
        if (!db.isValid()) {
            QTextStream(stderr) << "error: " << db.errorString() << "\n";
            return 1;
        }
        area = db.boundingBox();
    }
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("bench.png"));
    out << "tool " << tool << "\nprofile step " << step << " m, " << rounds << " rounds\n";
    struct case_t
    {
        const char* name;
        qint64 points;
        bool (*write)(const QString&, const QRectF&, qint64);
    };
    for (const case_t& track_case : {case_t{"curve", 300000, writeTrack}, case_t{"curve", 3000000, writeTrack},
                                     case_t{"walk", 300000, writeWalk}, case_t{"walk", 3000000, writeWalk}}) {
        const qint64 points = track_case.points;
        const QString track = dir.filePath(QStringLiteral("%1-%2.gpx").arg(QLatin1String(track_case.name)).arg(points));
        if (!track_case.write(track, area, points)) {
            QTextStream(stderr) << "error: cannot write " << track << "\n";
            return 1;
        }
        out << "\n" << track_case.name << ", " << points << " points\n";
        out << "round     bands      map    alone   map/bands  (map-bands)/alone\n";
        out.flush();
        std::vector<double> mapToBands, extraToAlone;
        for (int round = 1; round <= rounds; ++round) {
            const QStringList withTrack{
                tool, database, QStringLiteral("--track"), track, QStringLiteral("--step"), step, QStringLiteral("--png"), png};
            const double bands = processorSeconds(withTrack);
            const double map = processorSeconds(withTrack + QStringList{QStringLiteral("--map")});
            const double alone = processorSeconds({tool, database, QStringLiteral("--png"), png});
            if (bands < 0 || map < 0 || alone < 0) {
                QTextStream(stderr) << "error: the tool failed\n";
                return 1;
            }
            mapToBands.push_back(map / bands);
            extraToAlone.push_back((map - bands) / alone);
            out << QString::asprintf("%5d  %7.3f s %7.3f s %7.3f s  %9.2f  %17.2f\n", round, bands, map, alone, mapToBands.back(),
                                     extraToAlone.back());
            out.flush();
        }
        out << QString::asprintf("median                               %9.2f  %17.2f\n", median(mapToBands), median(extraToAlone));
    }
    return 0;
}
