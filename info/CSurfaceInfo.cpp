/*
 * Turns a command line into one of four runs on a surface database: a summary, the surface at a
 * point, an export as picture or GeoJSON, or a report along a track. parse() must succeed before
 * run(), because it fills the options the runs read and refuses combinations they do not expect.
 * The summary, point and export runs each open the database for themselves. A run that fails
 * returns false with its message in the shared error, which run() prints to stderr and turns into
 * exit code 1. Summaries and answers at a point go to stdout, while the account of exported files
 * goes to stderr.
 */
#include "CSurfaceInfo.h"

#include "COutputFiles.h"
#include "CSurfaceDb.h"
#include "CSurfaceDbTables.h"
#include "CSurfaceSummary.h"
#include "CSurfaceTrackRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// Translations are found by the context name given here, so a changed name would leave these texts
// untranslated.
QString tr(const char* text)
{
    return QCoreApplication::translate("CSurfaceInfo", text);
}

// A default area leaves this share of its extent free on each side, so that
// ways on the edge of the database are not cut by the frame.
constexpr double kPaddingShare = 0.02;
constexpr double kMinPadding = 0.0005; // degrees, for a database of one spot

// A minus sign, digits with an optional fraction, and an optional exponent: -33.9, -.5 and -1e-3
// match, while -r and -5m do not. The pattern is anchored at both ends, so a list such as -34,-71
// is no number either.
bool isNegativeNumber(const QString& argument)
{
    static const QRegularExpression number(QStringLiteral("^-(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    return number.match(argument).hasMatch();
}

// A southern latitude or a western longitude begins with a minus sign and
// would be taken for an option: positional arguments are moved behind "--",
// keeping their order, so that "DB -33.9 -70.6" works as it reads.
QStringList protectNegativeNumbers(const QStringList& arguments, const QStringList& valueOptions)
{
    // The program name stays in front, as the parser skips the first argument. value(0) gives an
    // empty string for an empty list, where an index would be out of range.
    QStringList options{arguments.value(0)};
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // What follows a "--" of the user's own is positional already and is copied unread, even
        // where it looks like an option.
        if (argument == QLatin1String("--")) {
            positional += arguments.mid(i + 1);
            break;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-") || isNegativeNumber(argument)) {
            positional.append(argument);
            continue;
        }
        options.append(argument);
        // The value is taken along unseen, so that --bbox -34,-71,-33,-70 keeps its box although
        // it begins with a minus sign. A value joined on, as in --radius=50, is part of the same
        // argument and takes nothing from the next one.
        if (valueOptions.contains(argument) && i + 1 < arguments.size())
            options.append(arguments[++i]);
    }
    // For example, "DB -33.9 -70.6 -r 50" becomes "-r 50 -- DB -33.9 -70.6" behind the program
    // name.
    return options + QStringList{QStringLiteral("--")} + positional;
}

bool parseDouble(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// An existing file goes by its canonical path, so that a symbolic link and its target count as one
// file. canonicalFilePath() is empty for a file that does not exist, which is why an output still
// to be made goes by its absolute path.
bool samePath(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    const QString pa = fa.exists() ? fa.canonicalFilePath() : fa.absoluteFilePath();
    const QString pb = fb.exists() ? fb.canonicalFilePath() : fb.absoluteFilePath();
    return pa == pb;
}

// QColor::name() gives lower-case digits; capitals keep the colours alike in the answers at a
// point, the legend and the GeoJSON.
QString colourText(CSurface::class_e surfaceClass)
{
    return CSurface::classColor(surfaceClass).name(QColor::HexRgb).toUpper();
}

// Beside the picture with its suffix replaced, where GDAL and QGIS look.
QString worldFileName(const QString& png)
{
    // Only the last suffix is replaced: out/map.v2.png gives out/map.v2.pgw. The check for
    // clashing outputs and the export both take the name from here, so the name checked is the
    // name written.
    const QFileInfo info(png);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pgw"));
}

// x is longitude and y latitude, so top() is the southern edge and bottom() the northern one. A
// box from 10 to 11 degrees east becomes 9.98 to 11.02; one of no width at 10 becomes 9.9995 to
// 10.0005, so that the area is never empty there. The padding stops at the ends of the coordinate
// ranges.
QRectF paddedArea(const QRectF& box)
{
    const double padLon = qMax(kMinPadding, box.width() * kPaddingShare);
    const double padLat = qMax(kMinPadding, box.height() * kPaddingShare);
    const double minLon = qMax(-180.0, box.left() - padLon), maxLon = qMin(180.0, box.right() + padLon);
    const double minLat = qMax(-90.0, box.top() - padLat), maxLat = qMin(90.0, box.bottom() + padLat);
    return QRectF(minLon, minLat, maxLon - minLon, maxLat - minLat);
}

} // namespace

// The defaults named in these texts are not given to the parser. An option left out keeps the
// value that options started with, or for the box one derived from the database, so a new default
// has to be changed in both places.
CSurfaceInfo::CSurfaceInfo()
    : radiusOption({QStringLiteral("r"), QStringLiteral("radius")}, tr("search radius of the nearest-way lookup in metres (default: 25)"),
                   tr("metres"))
    , jsonOption({QStringLiteral("j"), QStringLiteral("json")},
                 tr("print the summary or the report along a track as one JSON object, or the answers at the point one per line"))
    , pngOption(QStringLiteral("png"), tr("draw the chunks into a PNG picture, with its world file (.pgw) beside it"), tr("file"))
    , byOption(QStringLiteral("by"), tr("colour the picture by surface class or by way type (default: class)"),
               QStringLiteral("class|waytype"))
    , widthOption({QStringLiteral("w"), QStringLiteral("width")}, tr("width of the picture (default: 2000)"), tr("pixels"))
    , bboxOption(QStringLiteral("bbox"), tr("area of the picture or export in degrees (default: the database's)"),
                 tr("minlat,minlon,maxlat,maxlon"))
    , geojsonOption(QStringLiteral("geojson"), tr("export the chunks as GeoJSON"), tr("file"))
    , geojsonSeqOption(QStringLiteral("geojsonseq"), tr("export the chunks as a GeoJSON text sequence, one feature per record"), tr("file"))
    , perOption(QStringLiteral("per"), tr("one GeoJSON feature per chunk or per OSM way (default: chunk)"), QStringLiteral("chunk|way"))
    , trackOption(QStringLiteral("track"), tr("report the surface along a GPX or GeoJSON track"), tr("file"))
    , stepOption(QStringLiteral("step"), tr("spacing of the samples along the track in metres (default: 10)"), tr("metres"))
    , csvOption(QStringLiteral("csv"), tr("write one CSV row per sample along the track"), tr("file"))
    , mapOption(QStringLiteral("map"), tr("draw the track over the database's chunks in the --png picture of a track"))
{}

// Returns false with an error for values and combinations it refuses. It does not return at all
// after --help, --version, an unknown option or a wrong number of positional arguments, as the
// parser then ends the program itself.
bool CSurfaceInfo::parse(const QStringList& arguments)
{
    parser.setApplicationDescription(tr("Show what a Brelvik surface database holds: a summary, the surface the reader finds at a point, "
                                        "a picture of its ways or a GeoJSON export."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("database"), tr("surface database (.surface.sqlite)"), QStringLiteral("database"));
    parser.addPositionalArgument(QStringLiteral("lat"), tr("latitude of a point to look up, in degrees"), QStringLiteral("[lat"));
    parser.addPositionalArgument(QStringLiteral("lon"), tr("longitude of that point, in degrees"), QStringLiteral("lon]"));
    for (const QCommandLineOption* option : {&radiusOption, &jsonOption, &pngOption, &byOption, &widthOption, &bboxOption, &geojsonOption,
                                             &geojsonSeqOption, &perOption, &trackOption, &stepOption, &csvOption, &mapOption})
        parser.addOption(*option);

    // Holds the options that take a value, in each spelling with its dashes: r gives -r, radius
    // gives --radius. An option with a value that is missing here would have that value moved
    // behind "--" as a positional argument. --json and --map take none and must stay out, or they
    // would swallow the argument after them.
    QStringList valueOptions;
    for (const QCommandLineOption* option : {&radiusOption, &pngOption, &byOption, &widthOption, &bboxOption, &geojsonOption,
                                             &geojsonSeqOption, &perOption, &trackOption, &stepOption, &csvOption}) {
        for (const QString& name : option->names())
            valueOptions.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
    parser.process(protectNegativeNumbers(arguments, valueOptions));

    const QStringList positional = parser.positionalArguments();
    // Either the database alone or the database with both coordinates; a latitude without a
    // longitude gets the help and exit code 1. showHelp() does not return, so the indexes below
    // are in range.
    if (positional.size() != 1 && positional.size() != 3)
        parser.showHelp(1);
    options.database = positional[0];
    options.point = positional.size() == 3;
    if (options.point) {
        if (!parseDouble(positional[1], options.lat) || options.lat < -90.0 || options.lat > 90.0) {
            error = tr("invalid latitude %1: give degrees from -90 to 90").arg(positional[1]);
            return false;
        }
        if (!parseDouble(positional[2], options.lon) || options.lon < -180.0 || options.lon > 180.0) {
            error = tr("invalid longitude %1: give degrees from -180 to 180").arg(positional[2]);
            return false;
        }
    }
    return checkOptions();
}

// Combinations are checked before most values are read, and the output paths last, once all their
// names are known. options.point must be set by then, which parse() sees to.
bool CSurfaceInfo::checkOptions()
{
    options.json = parser.isSet(jsonOption);
    options.png = parser.value(pngOption);
    options.geojsonSeq = parser.isSet(geojsonSeqOption);
    // Both kinds of export share one file name and differ by the flag. value() is empty for an
    // option that was not given, and an empty name later means that the output is not wanted.
    options.geojson = parser.value(options.geojsonSeq ? geojsonSeqOption : geojsonOption);
    const bool exporting = parser.isSet(pngOption) || parser.isSet(geojsonOption) || options.geojsonSeq;

    if (parser.isSet(geojsonOption) && options.geojsonSeq) {
        error = tr("give --geojson or --geojsonseq, not both");
        return false;
    }
    if (parser.isSet(perOption)) {
        const QString text = parser.value(perOption);
        if (text != QLatin1String("chunk") && text != QLatin1String("way")) {
            error = tr("invalid --per value %1: give chunk or way").arg(text);
            return false;
        }
        if (!parser.isSet(geojsonOption) && !options.geojsonSeq) {
            error = tr("--per needs --geojson or --geojsonseq");
            return false;
        }
        options.per = text == QLatin1String("way") ? CSurfaceGeoJson::ePerWay : CSurfaceGeoJson::ePerChunk;
    }

    // Comes before the checks below, which read options.track: with a track, --radius needs no
    // point and --json may go with --png.
    if (!checkTrackOptions())
        return false;

    if (parser.isSet(radiusOption) && !options.point && options.track.isEmpty()) {
        error = tr("--radius needs a latitude and a longitude");
        return false;
    }
    if (options.json && exporting && options.track.isEmpty()) {
        error = tr("--json prints the summary or the answers at a point, not with --png or --geojson");
        return false;
    }
    if (exporting && options.point) {
        error = tr("--png and --geojson take no latitude and longitude");
        return false;
    }
    if ((parser.isSet(byOption) || parser.isSet(widthOption)) && !parser.isSet(pngOption)) {
        error = tr("--by and --width need --png");
        return false;
    }
    if (parser.isSet(bboxOption) && !exporting) {
        error = tr("--bbox needs --png or --geojson");
        return false;
    }
    // An empty name given on purpose has to be refused here. The runs take an empty name for an
    // output not asked for, so --png with an empty name would print the summary instead.
    if ((parser.isSet(pngOption) && options.png.isEmpty())
        || ((parser.isSet(geojsonOption) || options.geojsonSeq) && options.geojson.isEmpty())) {
        error = tr("--png and --geojson need a file name");
        return false;
    }

    if (parser.isSet(radiusOption)) {
        const QString text = parser.value(radiusOption);
        if (!parseDouble(text, options.radius) || options.radius <= 0.0) {
            error = tr("invalid radius %1: give metres above 0").arg(text);
            return false;
        }
    }
    if (parser.isSet(byOption)) {
        const QString text = parser.value(byOption);
        if (text == QLatin1String("class")) {
            options.by = CSurfaceMap::eByClass;
        } else if (text == QLatin1String("waytype")) {
            options.by = CSurfaceMap::eByWayType;
        } else {
            error = tr("invalid --by value %1: give class or waytype").arg(text);
            return false;
        }
    }
    if (parser.isSet(widthOption)) {
        const QString text = parser.value(widthOption);
        bool ok = false;
        // toInt() refuses fractions such as 800.5 and numbers too large for an int, leaving ok
        // false.
        options.width = text.toInt(&ok);
        if (!ok || options.width < CSurfaceMap::kMinWidth || options.width > CSurfaceMap::kMaxSide) {
            error = tr("invalid width %1: give pixels from %2 to %3").arg(text).arg(CSurfaceMap::kMinWidth).arg(CSurfaceMap::kMaxSide);
            return false;
        }
    }
    if (parser.isSet(bboxOption)) {
        const QString text = parser.value(bboxOption);
        const QStringList parts = text.split(QLatin1Char(','));
        double v[4] = {};
        // With any other number of parts the loop does not start, so parts[i] stays in range; it
        // ends at the first part that is no finite number. Blanks around a part are allowed.
        bool ok = parts.size() == 4;
        for (qsizetype i = 0; ok && i < 4; ++i)
            ok = parseDouble(parts[i].trimmed(), v[i]);
        if (!ok) {
            error = tr("invalid box %1: give minlat,minlon,maxlat,maxlon in degrees").arg(text);
            return false;
        }
        const double minLat = v[0], minLon = v[1], maxLat = v[2], maxLon = v[3];
        if (minLat < -90.0 || maxLat > 90.0 || minLon < -180.0 || maxLon > 180.0) {
            error = tr("invalid box %1: latitudes lie from -90 to 90, longitudes from -180 to 180").arg(text);
            return false;
        }
        // The area must have a width and a height. This also refuses a box across the 180th
        // meridian, as 170 to -170 has its minimum above its maximum.
        if (minLat >= maxLat || minLon >= maxLon) {
            error = tr("invalid box %1: each minimum must lie below its maximum").arg(text);
            return false;
        }
        // The option gives latitude first, the rectangle longitude: -34,-71,-33,-70 becomes x -71,
        // y -34, width 1 and height 1.
        options.bbox = QRectF(minLon, minLat, maxLon - minLon, maxLat - minLat);
    }

    // Gathers the files this run will write, so that none of them replaces the database or another
    // output.
    QStringList outputs;
    if (!options.png.isEmpty())
        outputs << options.png;
    // A map picture has its world file beside it; a track's profile has none.
    if (!options.png.isEmpty() && options.track.isEmpty())
        outputs << worldFileName(options.png);
    if (!options.geojson.isEmpty())
        outputs << options.geojson;
    if (!options.csv.isEmpty())
        outputs << options.csv;
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        if (samePath(outputs[i], options.database)) {
            error = tr("%1 is the database itself").arg(outputs[i]);
            return false;
        }
        // j starts behind i, so each pair is compared once. --png a.png with --geojson a.pgw is
        // refused here, because the world file of the picture takes the second name.
        for (qsizetype j = i + 1; j < outputs.size(); ++j) {
            if (samePath(outputs[i], outputs[j])) {
                error = tr("%1 would be written twice").arg(outputs[j]);
                return false;
            }
        }
    }
    return true;
}

int CSurfaceInfo::run()
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    // The track has to be asked for first: its report may come with --png and would otherwise be
    // taken for an export of the database's chunks.
    if (!options.track.isEmpty())
        ok = runTrack(out, err);
    else if (options.point)
        ok = runPoint(out);
    else if (!options.png.isEmpty() || !options.geojson.isEmpty())
        ok = runExports(err);
    else
        ok = runSummary(out);
    // Flushed before the error is written, so that the message follows the output where both
    // streams go to one terminal. err is flushed by its destructor.
    out.flush();
    if (!ok) {
        err << tr("error: ") << error << '\n';
        return 1;
    }
    return 0;
}

bool CSurfaceInfo::runSummary(QTextStream& out)
{
    CSurfaceDbTables db(options.database);
    CSurfaceSummary summary;
    // Everything is collected before the first line is printed, so a failed read leaves stdout
    // empty.
    if (!db.isValid() || !summary.collect(db)) {
        // isValid() tells which of the two steps failed, and so whether the text of the open or of
        // the collection is shown.
        error = tr("%1: %2").arg(options.database, db.isValid() ? summary.errorString() : db.errorString());
        return false;
    }
    if (options.json)
        summary.printJson(out);
    else
        summary.print(out);
    return true;
}

// Asks for the same point in two ways and shows both answers. Finding nothing is an answer too, so
// it still returns true and the exit code is 0.
bool CSurfaceInfo::runPoint(QTextStream& out)
{
    CSurfaceDb db(options.database);
    if (!db.isValid()) {
        error = tr("%1: %2").arg(options.database, db.errorString());
        return false;
    }
    // lookup is the fixed word for the JSON output, title the translated text for the table; info
    // is empty when nothing was found.
    struct answer_t
    {
        QString lookup;
        QString title;
        std::optional<CSurface::info_t> info;
    };
    const answer_t answers[] = {
        {QStringLiteral("cell"), tr("cell"), db.lookupCell(options.lat, options.lon)},
        {QStringLiteral("nearest"), tr("nearest within %1 m").arg(options.radius),
         db.lookupNearest(options.lat, options.lon, options.radius)},
    };

    if (options.json) {
        for (const answer_t& answer : answers) {
            QJsonObject object{{QStringLiteral("lookup"), answer.lookup},
                               {QStringLiteral("lat"), options.lat},
                               {QStringLiteral("lon"), options.lon},
                               {QStringLiteral("found"), answer.info.has_value()}};
            // Only the nearest lookup takes the radius, so the cell's object has none.
            if (answer.lookup == QLatin1String("nearest"))
                object.insert(QStringLiteral("radius"), options.radius);
            // Without an answer these keys are left out rather than set to null; readers go by
            // "found".
            if (answer.info) {
                object.insert(QStringLiteral("label"), CSurface::labelKey(answer.info->label));
                object.insert(QStringLiteral("class"), CSurface::classKey(answer.info->surfaceClass));
                object.insert(QStringLiteral("waytype"), CSurface::wayTypeKey(answer.info->waytype));
                object.insert(QStringLiteral("color"), colourText(answer.info->surfaceClass));
            }
            out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
        }
        return true;
    }

    // The headings are a row like the others, so that they count towards the column widths.
    QList<QStringList> rows{{tr("lookup"), tr("label"), tr("class"), tr("way type"), tr("colour")}};
    for (const answer_t& answer : answers) {
        if (answer.info) {
            rows.append({answer.title, CSurface::labelName(answer.info->label), CSurface::className(answer.info->surfaceClass),
                         CSurface::wayTypeName(answer.info->waytype), colourText(answer.info->surfaceClass)});
        } else {
            // This row has two cells instead of five, which is why the loops below run to
            // row.size() and not to the number of columns.
            rows.append({answer.title, tr("no data")});
        }
    }
    QList<qsizetype> widths(5, 0);
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = qMax(widths[c], row[c].size());
    }
    for (const QStringList& row : rows) {
        QString line;
        // Each cell is filled up to the widest of its column and two blanks more: where the
        // longest text has 7 characters, the column takes 9.
        for (qsizetype c = 0; c < row.size(); ++c)
            line += row[c].leftJustified(widths[c] + 2);
        // Takes off the blanks that fill up the last cell.
        out << line.trimmed() << '\n';
    }
    return true;
}

// Picture and GeoJSON come from one open database and one reading of its tags, and either may be
// left out.
bool CSurfaceInfo::runExports(QTextStream& err)
{
    CSurfaceDbTables db(options.database);
    QHash<int, CSurface::tags_t> tags;
    if (!db.isValid() || !db.readTags(tags)) {
        error = tr("%1: %2").arg(options.database, db.errorString());
        return false;
    }
    // A box given by the user is taken as it is; only the database's own box is padded.
    const QRectF area = options.bbox.value_or(paddedArea(db.boundingBox()));

    // Every output is made under a temporary name and all of them are renamed
    // into place together, so an error in one leaves none behind.
    COutputFiles outputs;
    // A null pointer stands for an output not asked for as well as for one that could not be
    // created; the condition below tells them apart by the name. The files belong to outputs,
    // whose destructor removes the temporary ones on every return before the commit.
    QFile* png = options.png.isEmpty() ? nullptr : outputs.create(options.png);
    QFile* pgw = png ? outputs.create(worldFileName(options.png)) : nullptr;
    QFile* geojson = options.geojson.isEmpty() ? nullptr : outputs.create(options.geojson);
    if ((!options.png.isEmpty() && (!png || !pgw)) || (!options.geojson.isEmpty() && !geojson)) {
        error = outputs.errorString();
        return false;
    }

    QStringList report;
    CSurfaceMap map;
    if (png) {
        QHash<int, CSurface::info_t> infoByTag;
        for (auto it = tags.cbegin(); it != tags.cend(); ++it)
            infoByTag.insert(it.key(), CSurface::classify(it.value()));
        const QString region = db.metaData().value(SurfaceDbFormat::metaKey(SurfaceDbFormat::eMetaName));
        // Without a valid timestamp the title is the region's name alone.
        const QString title = db.osmTimestamp().isValid()
                                  ? tr("%1, OpenStreetMap data of %2").arg(region, db.osmTimestamp().toString(Qt::ISODate))
                                  : region;
        if (!map.render(db, db.boundingBox(), infoByTag, {area, options.width, options.by, title})) {
            error = map.errorString();
            return false;
        }
        if (!map.image().save(png, "PNG")) {
            error = tr("cannot write %1: %2").arg(options.png, png->errorString());
            return false;
        }
        const QByteArray world = map.worldFile();
        // write() may take fewer bytes than it was given or return -1; the comparison with the
        // size catches both.
        if (pgw->write(world) != world.size()) {
            error = tr("cannot write %1: %2").arg(worldFileName(options.png), pgw->errorString());
            return false;
        }
        report << tr("%1: %2 x %3 pixels, %4 chunks")
                      .arg(options.png)
                      .arg(map.image().width())
                      .arg(map.image().height())
                      .arg(map.chunksDrawn());
        for (const CSurfaceMap::legend_t& entry : map.legend())
            report << QStringLiteral("  ") + entry.colour.name(QColor::HexRgb).toUpper() + QStringLiteral("  ") + entry.name;
    }
    if (geojson) {
        CSurfaceGeoJson writer;
        // The default area is not passed on: without --bbox the pointer is null and no chunk is
        // left out for its position. The area outlives the call, so its address may be handed
        // over.
        if (!writer.write(db, tags, {options.per, options.geojsonSeq, options.bbox ? &area : nullptr}, *geojson)) {
            error = tr("cannot write %1: %2").arg(options.geojson, writer.errorString());
            return false;
        }
        report << tr("%1: %2 features").arg(options.geojson).arg(writer.featureCount());
    }
    // Closes the files and renames them into place. The report is held back until then, so that no
    // line tells of a picture or export that did not get its final name.
    if (!outputs.commit()) {
        error = outputs.errorString();
        return false;
    }
    for (const QString& line : std::as_const(report))
        err << line << '\n';
    return true;
}

// The options of a track report, and those that do not go with one.
bool CSurfaceInfo::checkTrackOptions()
{
    const bool track = parser.isSet(trackOption);
    // Returning here leaves options.track empty, by which checkOptions() and run() know that there
    // is no track.
    if (!track) {
        if (parser.isSet(stepOption) || parser.isSet(csvOption) || parser.isSet(mapOption)) {
            error = tr("--step, --csv and --map need --track");
            return false;
        }
        return true;
    }
    options.track = parser.value(trackOption);
    options.csv = parser.value(csvOption);
    options.map = parser.isSet(mapOption);
    if (options.point) {
        error = tr("--track takes no latitude and longitude");
        return false;
    }
    // --png, --width, --radius and --json are not refused, as they also serve a track;
    // checkOptions() tests their values afterwards.
    if (parser.isSet(geojsonOption) || parser.isSet(geojsonSeqOption) || parser.isSet(perOption) || parser.isSet(byOption)
        || parser.isSet(bboxOption)) {
        error = tr("--geojson, --geojsonseq, --per, --by and --bbox do not go with --track");
        return false;
    }
    if (options.track.isEmpty() || (parser.isSet(csvOption) && options.csv.isEmpty())) {
        error = tr("--track and --csv need a file name");
        return false;
    }
    if (options.map && !parser.isSet(pngOption)) {
        error = tr("--map needs --png");
        return false;
    }
    if (parser.isSet(stepOption)) {
        const QString text = parser.value(stepOption);
        if (!parseDouble(text, options.step) || options.step <= 0.0) {
            error = tr("invalid step %1: give metres above 0").arg(text);
            return false;
        }
    }
    // Writing to the track's own path would replace the input. The outputs are compared with the
    // database and with each other in checkOptions(), so only the track is looked at here.
    for (const QString* output : {&options.png, &options.csv}) {
        if (!output->isEmpty() && samePath(*output, options.track)) {
            error = tr("%1 is the track itself").arg(*output);
            return false;
        }
    }
    return true;
}

bool CSurfaceInfo::runTrack(QTextStream& out, QTextStream& err)
{
    CSurfaceTrackRun track(options);
    if (!track.run(out, err)) {
        // The run object ends with this function, so its message is copied to where run() looks
        // for it.
        error = track.errorString();
        return false;
    }
    return true;
}
