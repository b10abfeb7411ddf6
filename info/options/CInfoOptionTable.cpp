/*
 * Turns the options given on the command line into an options_t, driven by two tables: one row per
 * option, and a list of rules on how options may go together. CInfoOptionTable::read() first
 * stores the values that need no check, then tries the rules in order and stops at the first that
 * is broken. Numbers and choices are parsed within that second pass, by rules that call the parser
 * of the option's row, so the order of the rules also decides when a parsed value becomes
 * available. Whatever fails leaves its text in error, and by then options may be partly filled.
 */
#include "CInfoOptionTable.h"

#include "CEchoedText.h"
#include "COutputFiles.h"
#include "CSurfaceInfo.h"
#include "CSurfaceTrackReport.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVarLengthArray>

#include <cmath>

using SurfaceInfo::options_t;

namespace {

using enum CInfoOptionTable::option_e;
using enum CInfoOptionTable::rule_e;

bool parseDouble(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// What a value may be. A radius beyond a few streets finds no better
// answer, only more work; a GPS fix is never better than half a metre, and
// one worse than 500 m says nothing of the way; samples closer than 10 cm
// only repeat one another.
constexpr double kMaxRadius = 2000.0; // metres
// Both accuracy limits are themselves allowed: 0.5 and 500 pass, 0.4 and 501 do not. The error of
// parseGpsAccuracy() takes its numbers from here, so a changed limit needs no new text.
constexpr double kMinGpsAccuracy = 0.5; // metres
constexpr double kMaxGpsAccuracy = 500.0; // metres
// The smallest step accepted, itself included. There is no largest one: any finite number from
// here on passes parseStep().
constexpr double kMinStep = 0.1; // metres

// One option sets two fields, because the lookups differ in their default radius (25 and 50 in the
// help text). Without --radius each keeps its own; with --radius 80 both become 80. Zero is
// refused, 2000 is still accepted.
bool parseRadius(const QString& text, options_t& options, QString& error)
{
    if (parseDouble(text, options.radius) && options.radius > 0.0 && options.radius <= kMaxRadius) {
        // Copied only after the range check, so matchRadius does not take a refused value, while
        // radius already holds it.
        options.matchRadius = options.radius;
        return true;
    }
    error = CSurfaceInfo::tr("invalid radius %1: give metres above 0, at most %2").arg(CEchoedText::of(text)).arg(kMaxRadius);
    return false;
}

// Looks at the ending alone, in upper or lower case: "ride.PNG" passes, "ride.jpg" does not. The
// field is set here and not in the first pass of read(), so options.png is still unset while the
// earlier rules run; those go by the options given and their raw values.
bool parsePng(const QString& text, options_t& options, QString& error)
{
    if (text.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        options.png = text;
        return true;
    }
    error = CSurfaceInfo::tr("invalid --png file %1: the picture is a PNG, give a name that ends in .png").arg(CEchoedText::of(text));
    return false;
}

// The value must match to the letter: "Class" is refused. Anything but the two names leaves
// options.by as it was.
bool parseBy(const QString& text, options_t& options, QString& error)
{
    if (text == QLatin1String("class")) {
        options.by = CSurfaceMap::eByClass;
    } else if (text == QLatin1String("waytype")) {
        options.by = CSurfaceMap::eByWayType;
    } else {
        error = CSurfaceInfo::tr("invalid --by value %1: give class or waytype").arg(CEchoedText::of(text));
        return false;
    }
    return true;
}

// The whole text has to be an integer: "800px", "800.5" and a number too large for an int all
// leave ok false. Both limits are allowed values, and they come from CSurfaceMap so that the
// option and the picture agree on them.
bool parseWidth(const QString& text, options_t& options, QString& error)
{
    bool ok = false;
    options.width = text.toInt(&ok);
    if (ok && options.width >= CSurfaceMap::kMinWidth && options.width <= CSurfaceMap::kMaxSide)
        return true;
    error = CSurfaceInfo::tr("invalid width %1: give pixels from %2 to %3")
                .arg(CEchoedText::of(text))
                .arg(CSurfaceMap::kMinWidth)
                .arg(CSurfaceMap::kMaxSide);
    return false;
}

// Checks go from form to range to order, and each relies on the one before. The bounds are stored
// only when all have passed, so a refused box leaves options.bbox untouched.
bool parseBox(const QString& text, options_t& options, QString& error)
{
    // Empty parts are kept by split(), so "47,8,,9" still has four parts and fails on the empty
    // one as a number, instead of being read as three.
    const QStringList parts = text.split(QLatin1Char(','));
    double v[4] = {};
    bool ok = parts.size() == 4;
    // Testing ok first keeps parts[i] within the list when there are not four parts, and ends the
    // loop at the first bad number. Trimming allows a quoted box with blanks after its commas.
    for (qsizetype i = 0; ok && i < 4; ++i)
        ok = parseDouble(parts[i].trimmed(), v[i]);
    if (!ok) {
        error = CSurfaceInfo::tr("invalid box %1: give minlat,minlon,maxlat,maxlon in degrees").arg(CEchoedText::of(text));
        return false;
    }
    const double minLat = v[0], minLon = v[1], maxLat = v[2], maxLon = v[3];
    // Only the outer side of each bound is tested here. The order checks below complete it: a
    // south edge of 95 passes this line, but it cannot lie south of a north edge of at most 90, so
    // it is refused there.
    if (minLat < -90.0 || maxLat > 90.0 || minLon < -180.0 || maxLon > 180.0) {
        error = CSurfaceInfo::tr("invalid box %1: latitudes lie from -90 to 90, longitudes from -180 to 180").arg(CEchoedText::of(text));
        return false;
    }
    // Equal edges are refused as well, so an accepted box has a height above zero; the longitudes
    // get the same treatment for the width.
    if (minLat >= maxLat) {
        error = CSurfaceInfo::tr(
                    "invalid box %1: its south edge %2 does not lie south of its north edge %3; give minlat,minlon,maxlat,maxlon")
                    .arg(CEchoedText::of(text))
                    .arg(minLat)
                    .arg(maxLat);
        return false;
    }
    // This also refuses a box across the 180th meridian: from 170 to -170 the west edge is the
    // larger number. Code that uses the box may count on left() being less than right().
    if (minLon >= maxLon) {
        error = CSurfaceInfo::tr("invalid box %1: its west edge %2 does not lie west of its east edge %3; give minlat,minlon,maxlat,maxlon")
                    .arg(CEchoedText::of(text))
                    .arg(minLon)
                    .arg(maxLon);
        return false;
    }
    // Longitude is x and latitude is y, the reverse of the order typed, and y grows northwards. So
    // "47,8,47.5,9" becomes QRectF(8, 47, 1, 0.5), whose top() is the south edge 47 and whose
    // bottom() is the north edge 47.5. CSurfaceGeoJson compares chunks with the area in just this
    // sense.
    options.bbox = QRectF(minLon, minLat, maxLon - minLon, maxLat - minLat);
    return true;
}

// The rule that calls this stands before the one that asks for --geojson, so "--per lane" on its
// own is told of the bad value first. For --step it is the other way round: the missing track is
// reported before the number is looked at.
bool parsePer(const QString& text, options_t& options, QString& error)
{
    if (text != QLatin1String("chunk") && text != QLatin1String("way")) {
        error = CSurfaceInfo::tr("invalid --per value %1: give chunk or way").arg(CEchoedText::of(text));
        return false;
    }
    // The text is one of the two names by now, so whatever is not "way" is "chunk".
    options.per = text == QLatin1String("way") ? CSurfaceGeoJson::ePerWay : CSurfaceGeoJson::ePerChunk;
    return true;
}

// The number goes straight into options.step, so a refused one stays there; the false returned
// here makes read() fail, and the options are then not to be used.
bool parseStep(const QString& text, options_t& options, QString& error)
{
    if (parseDouble(text, options.step) && options.step >= kMinStep)
        return true;
    error = CSurfaceInfo::tr("invalid step %1: give metres from %2 on").arg(CEchoedText::of(text)).arg(kMinStep);
    return false;
}

// Parsed into a local first, so that options.lookup changes only for an accepted value.
// eLookupNone is refused even if the key lookup should yield it, since a track has to be answered
// by some lookup.
bool parseLookup(const QString& text, options_t& options, QString& error)
{
    CSurfaceProfile::lookup_e lookup = CSurfaceProfile::eLookupNone;
    if (CSurfaceProfile::lookupFromKey(text, lookup) && lookup != CSurfaceProfile::eLookupNone) {
        options.lookup = lookup;
        return true;
    }
    error = CSurfaceInfo::tr("invalid --lookup value %1: give matched, cell or nearest").arg(CEchoedText::of(text));
    return false;
}

// As with the lookup, a local takes the result and options.travel is set only once the mode is
// accepted.
bool parseTravel(const QString& text, options_t& options, QString& error)
{
    // A ride is what the track's speed may tell, not a choice.
    CSurfaceProfile::travel_e travel = CSurfaceProfile::eTravelAny;
    if (CSurfaceProfile::travelFromKey(text, travel) && travel != CSurfaceProfile::eTravelRide) {
        options.travel = travel;
        return true;
    }
    error = CSurfaceInfo::tr("invalid --travel value %1: give auto, any, car, bike or foot").arg(CEchoedText::of(text));
    return false;
}

// Limits are 1 and SurfaceInfo::kMaxJobs, both allowed. Text that is no integer leaves 0 in
// options.jobs, which the lower limit would refuse as well.
bool parseJobs(const QString& text, options_t& options, QString& error)
{
    bool ok = false;
    options.jobs = text.toInt(&ok);
    if (ok && options.jobs >= 1 && options.jobs <= SurfaceInfo::kMaxJobs)
        return true;
    error = CSurfaceInfo::tr("invalid --jobs value %1: give threads from 1 to %2").arg(CEchoedText::of(text)).arg(SurfaceInfo::kMaxJobs);
    return false;
}

// An empty gpsAccuracy stands for "auto", the estimate from the track, and a number overrides it.
// That is why "auto" resets the field instead of storing some special number.
bool parseGpsAccuracy(const QString& text, options_t& options, QString& error)
{
    if (text == QLatin1String("auto")) {
        options.gpsAccuracy.reset();
        return true;
    }
    double metres = 0.0;
    if (parseDouble(text, metres) && metres >= kMinGpsAccuracy && metres <= kMaxGpsAccuracy) {
        options.gpsAccuracy = metres;
        return true;
    }
    error = CSurfaceInfo::tr("invalid GPS accuracy %1: give metres from %2 to %3")
                .arg(CEchoedText::of(text))
                .arg(kMinGpsAccuracy)
                .arg(kMaxGpsAccuracy);
    return false;
}

// Value names of a choice are what the user types and stay untranslated;
// those marked here are words.
constexpr const char* kMetres = QT_TRANSLATE_NOOP("CSurfaceInfo", "metres");
// QT_TRANSLATE_NOOP only marks the word for the translators and leaves the literal as it is; the
// translation has to be looked up in the context CSurfaceInfo when the text is shown.
constexpr const char* kFile = QT_TRANSLATE_NOOP("CSurfaceInfo", "file");

// Each row has either a store function, run by read() before the rules, or a parser, run by an
// eRuleValue rule, with nullptr for the other. A new row with a parser must also be named in such
// a rule, or its value is never taken; a row without one must not be, as the parser is called
// unchecked. A null value name marks a switch. The strings are the short name, long name, value
// name and help text.
constexpr CInfoOptionTable::row_t kRows[] = {
    {eOptionRadius, "r", "radius", kMetres,
     QT_TRANSLATE_NOOP("CSurfaceInfo",
                       "search radius in metres: of the nearest-way lookup at a point and along a track with --lookup cell or nearest "
                       "(default: 25), of the matched lookup (default: 50)"),
     nullptr, parseRadius},
    {eOptionJson, "j", "json", nullptr,
     QT_TRANSLATE_NOOP("CSurfaceInfo",
                       "print the summary or the report along a track as one JSON object, or the answers at the point one per line"),
     [](const QString&, options_t& options) { options.json = true; }, nullptr},
    {eOptionPng, nullptr, "png", kFile,
     QT_TRANSLATE_NOOP("CSurfaceInfo", "draw the chunks into a PNG picture, with its world file (.pgw) beside it"), nullptr, parsePng},
    {eOptionBy, nullptr, "by", "class|waytype",
     QT_TRANSLATE_NOOP("CSurfaceInfo", "colour the picture by surface class or by way type (default: class)"), nullptr, parseBy},
    {eOptionWidth, "w", "width", QT_TRANSLATE_NOOP("CSurfaceInfo", "pixels"),
     QT_TRANSLATE_NOOP("CSurfaceInfo", "width of the picture (default: 2000)"), nullptr, parseWidth},
    {eOptionBbox, nullptr, "bbox", QT_TRANSLATE_NOOP("CSurfaceInfo", "minlat,minlon,maxlat,maxlon"),
     QT_TRANSLATE_NOOP("CSurfaceInfo", "area of the picture or export in degrees (default: the database's)"), nullptr, parseBox},
    {eOptionGeojson, nullptr, "geojson", kFile,
     QT_TRANSLATE_NOOP("CSurfaceInfo", "export the chunks as GeoJSON, or with --track the profile as lines"),
     [](const QString& value, options_t& options) { options.geojson = value; }, nullptr},
    {eOptionGeojsonSeq, nullptr, "geojsonseq", kFile,
     QT_TRANSLATE_NOOP("CSurfaceInfo", "the same as --geojson, as a GeoJSON text sequence of one feature per record"),
     [](const QString& value, options_t& options) {
         // Shares its field with --geojson, and the flag alone tells the two formats apart. Giving
         // both would leave one file name for two exports, which a rule refuses after this pass.
         options.geojson = value;
         options.geojsonSeq = true;
     },
     nullptr},
    {eOptionPer, nullptr, "per", "chunk|way",
     QT_TRANSLATE_NOOP("CSurfaceInfo", "one GeoJSON feature per chunk or per OSM way (default: chunk)"), nullptr, parsePer},
    {eOptionTrack, nullptr, "track", kFile, QT_TRANSLATE_NOOP("CSurfaceInfo", "report the surface along a track (%1)"),
     [](const QString& value, options_t& options) { options.track = value; }, nullptr},
    {eOptionStep, nullptr, "step", kMetres,
     QT_TRANSLATE_NOOP("CSurfaceInfo", "spacing of the samples along the track in metres (default: 10)"), nullptr, parseStep},
    {eOptionLookup, nullptr, "lookup", "matched|cell|nearest",
     QT_TRANSLATE_NOOP("CSurfaceInfo",
                       "answer the track by the ways it is matched to, or at each sample by the grid cell or the nearest way alone, "
                       "as a map cursor does (default: matched)"),
     nullptr, parseLookup},
    {eOptionTravel, nullptr, "travel", "auto|any|car|bike|foot",
     QT_TRANSLATE_NOOP("CSurfaceInfo",
                       "the ways a matched track may follow: chosen by the track's speed, every way, or those open to cars, bikes or "
                       "walkers (default: auto; a track without times uses every way)"),
     nullptr, parseTravel},
    {eOptionGpsAccuracy, nullptr, "gps-accuracy", QT_TRANSLATE_NOOP("CSurfaceInfo", "auto|metres"),
     QT_TRANSLATE_NOOP("CSurfaceInfo",
                       "how far the track's points stray from the way in metres, for the matched lookup (default: auto, estimated "
                       "from the track)"),
     nullptr, parseGpsAccuracy},
    {eOptionCsv, nullptr, "csv", kFile, QT_TRANSLATE_NOOP("CSurfaceInfo", "write one CSV row per sample along the track"),
     [](const QString& value, options_t& options) { options.csv = value; }, nullptr},
    {eOptionGpx, nullptr, "gpx", kFile,
     QT_TRANSLATE_NOOP("CSurfaceInfo", "write the track back as GPX, one track segment per stretch of one answer"),
     [](const QString& value, options_t& options) { options.gpx = value; }, nullptr},
    {eOptionMap, nullptr, "map", nullptr,
     QT_TRANSLATE_NOOP("CSurfaceInfo", "draw the track over the database's chunks in the --png picture of a track"),
     [](const QString&, options_t& options) { options.map = true; }, nullptr},
    {eOptionTracks, nullptr, "tracks", QT_TRANSLATE_NOOP("CSurfaceInfo", "path"),
     QT_TRANSLATE_NOOP("CSurfaceInfo",
                       "report the surface along every track of these files and folders, one row each; the paths run to the next "
                       "option"),
     [](const QString& value, options_t& options) { options.tracks.append(value); }, nullptr, true},
    {eOptionRecursive, nullptr, "recursive", nullptr,
     QT_TRANSLATE_NOOP("CSurfaceInfo", "read the track files of the folders' subfolders too"),
     [](const QString&, options_t& options) { options.recursive = true; }, nullptr},
    {eOptionJobs, nullptr, "jobs", QT_TRANSLATE_NOOP("CSurfaceInfo", "threads"),
     QT_TRANSLATE_NOOP("CSurfaceInfo", "profile the tracks on this many threads (default: the cores available)"), nullptr, parseJobs},
    {eOptionQuiet, "q", "quiet", nullptr, QT_TRANSLATE_NOOP("CSurfaceInfo", "no progress line while the tracks are profiled"),
     [](const QString&, options_t& options) { options.quiet = true; }, nullptr},
    {eOptionCheck, nullptr, "check", nullptr,
     QT_TRANSLATE_NOOP("CSurfaceInfo", "read every page of the databases with SQLite's checks of the file and of its index, and say what is damaged"),
     [](const QString&, options_t& options) { options.check = true; }, nullptr},
};

// Tried in this order, so that of several faults the user hears of the same
// one first every time.
constexpr CInfoOptionTable::rule_t kRules[] = {
    {eRuleExcludes,
     {eOptionCheck},
     {eOptionRadius, eOptionJson, eOptionPng, eOptionBy, eOptionWidth, eOptionBbox, eOptionGeojson, eOptionGeojsonSeq, eOptionPer,
      eOptionTrack, eOptionStep, eOptionLookup, eOptionTravel, eOptionGpsAccuracy, eOptionCsv, eOptionGpx, eOptionMap, eOptionPoint,
      eOptionTracks, eOptionRecursive, eOptionJobs, eOptionQuiet},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--check goes alone")},
    {eRuleExcludes,
     {eOptionGeojson},
     {eOptionGeojsonSeq},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "give --geojson or --geojsonseq, not both")},
    {eRuleExcludes, {eOptionTracks}, {eOptionTrack}, {}, QT_TRANSLATE_NOOP("CSurfaceInfo", "give --track or --tracks, not both")},
    {eRuleExcludes,
     {eOptionTracks},
     {eOptionPng, eOptionGpx, eOptionMap, eOptionPer, eOptionBy, eOptionBbox},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--png, --gpx, --map, --per, --by and --bbox do not go with --tracks")},
    {eRuleExcludes, {eOptionTracks}, {eOptionPoint}, {}, QT_TRANSLATE_NOOP("CSurfaceInfo", "--tracks takes no latitude and longitude")},
    {eRuleNeeds,
     {eOptionRecursive, eOptionJobs, eOptionQuiet},
     {eOptionTracks},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--recursive, --jobs and --quiet need --tracks")},
    {eRuleFileName, {eOptionTracks}, {}, {}, QT_TRANSLATE_NOOP("CSurfaceInfo", "--tracks needs the names of files or folders")},
    {eRuleValue, {eOptionPer}, {}, {}, nullptr},
    {eRuleNeeds,
     {eOptionPer},
     {eOptionGeojson, eOptionGeojsonSeq},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--per needs --geojson or --geojsonseq")},
    {eRuleNeeds,
     {eOptionStep, eOptionCsv, eOptionMap},
     {eOptionTrack, eOptionTracks},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--step, --csv and --map need --track")},
    {eRuleNeeds, {eOptionGpx}, {eOptionTrack}, {}, QT_TRANSLATE_NOOP("CSurfaceInfo", "--gpx needs --track")},
    {eRuleNeeds,
     {eOptionLookup, eOptionTravel, eOptionGpsAccuracy},
     {eOptionTrack, eOptionTracks},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--lookup, --travel and --gps-accuracy need --track")},
    {eRuleExcludes, {eOptionTrack}, {eOptionPoint}, {}, QT_TRANSLATE_NOOP("CSurfaceInfo", "--track takes no latitude and longitude")},
    {eRuleExcludes,
     {eOptionTrack},
     {eOptionPer, eOptionBy, eOptionBbox},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--per, --by and --bbox do not go with --track")},
    {eRuleFileName, {eOptionTrack, eOptionCsv}, {}, {}, QT_TRANSLATE_NOOP("CSurfaceInfo", "--track and --csv need a file name")},
    {eRuleFileName, {eOptionGpx}, {}, {}, QT_TRANSLATE_NOOP("CSurfaceInfo", "--gpx needs a file name")},
    {eRuleNeeds, {eOptionMap}, {eOptionPng}, {}, QT_TRANSLATE_NOOP("CSurfaceInfo", "--map needs --png")},
    {eRuleValue, {eOptionStep, eOptionLookup, eOptionTravel, eOptionGpsAccuracy, eOptionJobs}, {}, {}, nullptr},
    // The cell and nearest lookups use every way and the track's points as
    // they are; a travel mode given to them would be ignored unseen.
    {eRuleMatched,
     {eOptionTravel, eOptionGpsAccuracy},
     {},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--travel and --gps-accuracy go with the matched lookup only")},
    {eRuleNotSame,
     {eOptionPng, eOptionGeojson, eOptionGeojsonSeq, eOptionCsv, eOptionGpx},
     {eOptionTrack, eOptionTracks},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "%1 is the track itself")},
    {eRuleNeeds,
     {eOptionRadius},
     {eOptionPoint, eOptionTrack, eOptionTracks},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--radius needs a latitude and a longitude")},
    {eRuleExcludes,
     {eOptionJson},
     {eOptionPng, eOptionGeojson, eOptionGeojsonSeq},
     {eOptionTrack, eOptionTracks},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--json prints the summary or the answers at a point, not with --png or --geojson")},
    {eRuleExcludes,
     {eOptionPoint},
     {eOptionPng, eOptionGeojson, eOptionGeojsonSeq},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--png and --geojson take no latitude and longitude")},
    {eRuleNeeds, {eOptionBy, eOptionWidth}, {eOptionPng}, {}, QT_TRANSLATE_NOOP("CSurfaceInfo", "--by and --width need --png")},
    {eRuleNeeds,
     {eOptionBbox},
     {eOptionPng, eOptionGeojson, eOptionGeojsonSeq},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--bbox needs --png or --geojson")},
    {eRuleFileName,
     {eOptionPng, eOptionGeojson, eOptionGeojsonSeq},
     {},
     {},
     QT_TRANSLATE_NOOP("CSurfaceInfo", "--png and --geojson need a file name")},
    {eRuleValue, {eOptionRadius, eOptionPng, eOptionBy, eOptionWidth, eOptionBbox}, {}, {}, nullptr},
};

// The options of set that were given, in the order of option_e.
QVarLengthArray<CInfoOptionTable::option_e, CInfoOptionTable::eOptionCount> givenOf(const CInfoOptionTable::optionSet_t& set,
                                                                                    const CInfoOptionTable::optionSet_t& given)
{
    // Room for every option is reserved in the object itself, so appending takes no memory from
    // the heap.
    QVarLengthArray<CInfoOptionTable::option_e, CInfoOptionTable::eOptionCount> options;
    // Walking the enumeration, not the command line, makes the result independent of the order in
    // which the user typed the options, and with it which of several faults is reported.
    for (int option = 0; option < CInfoOptionTable::eOptionCount; ++option) {
        if (set.contains(CInfoOptionTable::option_e(option)) && given.contains(CInfoOptionTable::option_e(option)))
            options.append(CInfoOptionTable::option_e(option));
    }
    return options;
}

// The rows are indexed by their option; the point has none.
constexpr bool rowsInOrder()
{
    // Row i must describe the option whose value is i, because kRows[option] is used without a
    // search.
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (kRows[i].option != CInfoOptionTable::option_e(i))
            return false;
    }
    // With the order checked above, this makes the rows cover all values below eOptionPoint, with
    // none missing at the end.
    return std::size(kRows) == CInfoOptionTable::eOptionPoint;
}
// Checked at compile time: a row added in the wrong place, or an option added without a row, stops
// the build instead of running another option's parser.
static_assert(rowsInOrder());

} // namespace

// A view of the constant table, not a copy; it stays valid for the whole run.
std::span<const CInfoOptionTable::row_t> CInfoOptionTable::rows()
{
    return kRows;
}

// False means that error holds the first fault found and that options is not to be used: the first
// pass has already stored values, and rules before the broken one may have parsed more.
bool CInfoOptionTable::read(const optionSet_t& given, const values_t& values, options_t& options, QString& error)
{
    for (const row_t& row : kRows) {
        // Rows without a store function wait for their eRuleValue rule, so a bad number is not
        // reported ahead of a conflict whose rule comes earlier.
        if (!row.store || !given.contains(row.option))
            continue;
        // A switch is stored once with an empty text, and its values are not looked at. An option
        // with a value is stored for each time it was given: a plain assignment keeps the last,
        // while --tracks collects them all.
        if (!row.valueName)
            row.store(QString(), options);
        for (const QString& value : values[row.option])
            row.store(value, options);
    }
    // The options are passed on for writing because eRuleValue rules fill them in. Moving a rule
    // can therefore change more than which message comes first: the eRuleMatched rule needs
    // --lookup to have been parsed by a rule before it.
    for (const rule_t& rule : kRules) {
        if (broken(rule, given, values, options, error))
            return false;
    }
    return true;
}

// Tells whether the rule is broken, and sets error only then. An eRuleValue rule that holds has a
// side effect: it stores the parsed values in options.
bool CInfoOptionTable::broken(const rule_t& rule, const optionSet_t& given, const values_t& values, options_t& options, QString& error)
{
    const QString message = QCoreApplication::translate("CSurfaceInfo", rule.message);
    // Ties the result to the message, so that a rule that holds leaves error alone.
    const auto fails = [&](bool condition) {
        if (condition)
            error = message;
        return condition;
    };
    switch (rule.rule) {
    // Broken when one of the options is given and none of the others is. One of the others is
    // enough: --step passes with either --track or --tracks.
    case eRuleNeeds: return fails(given.meets(rule.options) && !given.meets(rule.others));
    // The third set lifts the ban: --json with --png is refused, but not when --track is given
    // too. Rules with an empty third set have no such exception.
    case eRuleExcludes: return fails(given.meets(rule.options) && given.meets(rule.others) && !given.meets(rule.unless));
    case eRuleFileName:
        for (const option_e option : givenOf(rule.options, given)) {
            // An empty QString equals a null one, so this finds a name given as "" too. All values
            // are searched, so one empty name among several good ones breaks the rule.
            if (values[option].contains(QString()))
                return fails(true);
        }
        return false;
    case eRuleValue:
        for (const option_e option : givenOf(rule.options, given)) {
            // Only the last value counts, as for the options stored by assignment. The caller must
            // supply at least one value for an option it reports as given, since constLast() needs
            // a list that is not empty. The parser writes its own error, so the rule carries no
            // message. The index is within kRows as long as no such rule names eOptionPoint, which
            // has no row.
            if (!kRows[option].parse(values[option].constLast(), options, error))
                return true;
        }
        return false;
    case eRuleNotSame:
        // Compares each output name with each track path, so that writing a result cannot replace
        // the track being read.
        for (const option_e option : givenOf(rule.options, given)) {
            for (const option_e other : givenOf(rule.others, given)) {
                for (const QString& value : values[option]) {
                    for (const QString& otherValue : values[other]) {
                        // Empty names are skipped because the rule that refuses them for --png and
                        // --geojson comes only after this one; they get the message about a
                        // missing name there.
                        if (!value.isEmpty() && COutputFiles::sameFile(value, otherValue)) {
                            // The message has a %1 for the output's name as the user gave it, so
                            // it is filled in here and does not go through fails().
                            error = message.arg(CEchoedText::of(value));
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    // Reads the parsed lookup, not the raw text, and so also covers a run without --lookup, where
    // the default in options decides.
    case eRuleMatched: return fails(given.meets(rule.options) && options.lookup != CSurfaceProfile::eLookupMatched);
    }
    // Every case above returns, so this is reached only by a rule kind that has no case; it counts
    // as not broken.
    return false;
}
