/*
 * Turns raw OSM tag values into a surface label, a surface class and a way type, and gives each of
 * these a display name, an English key and, for classes and way types, a colour. Classification
 * goes through three constant hash tables and then a chain of fallbacks, from the tagged surface
 * through the track grade to an assumption from the kind of way. Names and keys come from the same
 * switch functions: the name passes the text through Qt's translation, the key returns it
 * untouched. The only state is the set of lookup tables, so calls may come in any order.
 */
#include "CSurface.h"

#include <QCoreApplication>
#include <QHash>

// A reader keeps one per tag row and one per cached grid cell.
static_assert(sizeof(CSurface::info_t) == 3, "a classification must stay three bytes");

namespace {

// The value type of the surface and track grade tables. Label and class are stored side by side
// because neither follows from the other by a rule: the labels of wood and woodchips sound alike,
// yet their classes are paved and unpaved.
struct surface_t
{
    CSurface::label_e label;
    CSurface::class_e surfaceClass;
};

// The tables are built on first use under the thread-safe initialisation of a
// function-local static and only read afterwards, so classification may run
// from any thread. Keys match exactly: OSM values are case-sensitive, and a
// list such as "asphalt;gravel" is no known surface.

const QHash<QString, surface_t>& surfaces()
{
    // Several tag values may share one label: chipseal reads as asphalt, sett as cobblestones,
    // bricks as paving stones, earth as dirt. The tag value therefore cannot be recovered from a
    // classification. A value added here needs a label that labelText also names, or it would be
    // shown as "unknown".
    static const QHash<QString, surface_t> table{
        {QStringLiteral("asphalt"), {CSurface::eLabelAsphalt, CSurface::eClassPaved}},
        {QStringLiteral("paved"), {CSurface::eLabelPaved, CSurface::eClassPaved}},
        {QStringLiteral("chipseal"), {CSurface::eLabelAsphalt, CSurface::eClassPaved}},
        {QStringLiteral("concrete"), {CSurface::eLabelConcrete, CSurface::eClassPaved}},
        {QStringLiteral("concrete:lanes"), {CSurface::eLabelConcreteLanes, CSurface::eClassPaved}},
        {QStringLiteral("concrete:plates"), {CSurface::eLabelConcretePlates, CSurface::eClassPaved}},
        {QStringLiteral("paving_stones"), {CSurface::eLabelPavingStones, CSurface::eClassPaved}},
        {QStringLiteral("sett"), {CSurface::eLabelCobblestones, CSurface::eClassPaved}},
        {QStringLiteral("cobblestone"), {CSurface::eLabelCobblestones, CSurface::eClassPaved}},
        {QStringLiteral("unhewn_cobblestone"), {CSurface::eLabelCobblestones, CSurface::eClassPaved}},
        {QStringLiteral("bricks"), {CSurface::eLabelPavingStones, CSurface::eClassPaved}},
        {QStringLiteral("metal"), {CSurface::eLabelMetal, CSurface::eClassPaved}},
        {QStringLiteral("wood"), {CSurface::eLabelWood, CSurface::eClassPaved}},
        {QStringLiteral("compacted"), {CSurface::eLabelCompacted, CSurface::eClassSemiPaved}},
        {QStringLiteral("fine_gravel"), {CSurface::eLabelFineGravel, CSurface::eClassSemiPaved}},
        {QStringLiteral("gravel"), {CSurface::eLabelGravel, CSurface::eClassSemiPaved}},
        {QStringLiteral("pebblestone"), {CSurface::eLabelPebblestone, CSurface::eClassSemiPaved}},
        {QStringLiteral("grass_paver"), {CSurface::eLabelGrassPavers, CSurface::eClassSemiPaved}},
        {QStringLiteral("unpaved"), {CSurface::eLabelUnpaved, CSurface::eClassUnpaved}},
        {QStringLiteral("dirt"), {CSurface::eLabelDirt, CSurface::eClassUnpaved}},
        {QStringLiteral("earth"), {CSurface::eLabelDirt, CSurface::eClassUnpaved}},
        {QStringLiteral("ground"), {CSurface::eLabelNaturalGround, CSurface::eClassUnpaved}},
        {QStringLiteral("grass"), {CSurface::eLabelGrass, CSurface::eClassUnpaved}},
        {QStringLiteral("mud"), {CSurface::eLabelMud, CSurface::eClassUnpaved}},
        {QStringLiteral("sand"), {CSurface::eLabelSand, CSurface::eClassUnpaved}},
        {QStringLiteral("woodchips"), {CSurface::eLabelWoodchips, CSurface::eClassUnpaved}},
        {QStringLiteral("rock"), {CSurface::eLabelRock, CSurface::eClassUnpaved}},
        {QStringLiteral("stepping_stones"), {CSurface::eLabelSteppingStones, CSurface::eClassUnpaved}},
    };
    // The table lives until the program exits and is never changed, so a caller may hold the
    // reference and iterators into it across further lookups.
    return table;
}

// Consulted by classify only for a way tagged as track whose surface value is missing or not in
// the surface table. Grades 3 to 5 give the same answer, so the grade itself is lost in the
// result.
const QHash<QString, surface_t>& tracktypes()
{
    static const QHash<QString, surface_t> table{
        {QStringLiteral("grade1"), {CSurface::eLabelPaved, CSurface::eClassPaved}},
        {QStringLiteral("grade2"), {CSurface::eLabelSemiPaved, CSurface::eClassSemiPaved}},
        {QStringLiteral("grade3"), {CSurface::eLabelUnpaved, CSurface::eClassUnpaved}},
        {QStringLiteral("grade4"), {CSurface::eLabelUnpaved, CSurface::eClassUnpaved}},
        {QStringLiteral("grade5"), {CSurface::eLabelUnpaved, CSurface::eClassUnpaved}},
    };
    return table;
}

// Values missing here become eWayTypeOther in wayType. Each link road is listed on its own beside
// its main road, since no prefix or suffix is stripped before the lookup.
const QHash<QString, CSurface::waytype_e>& waytypes()
{
    static const QHash<QString, CSurface::waytype_e> table{
        {QStringLiteral("path"), CSurface::eWayTypePath},
        {QStringLiteral("footway"), CSurface::eWayTypePath},
        {QStringLiteral("bridleway"), CSurface::eWayTypePath},
        {QStringLiteral("steps"), CSurface::eWayTypeSteps},
        {QStringLiteral("track"), CSurface::eWayTypeTrack},
        {QStringLiteral("cycleway"), CSurface::eWayTypeCycleway},
        {QStringLiteral("residential"), CSurface::eWayTypeStreet},
        {QStringLiteral("living_street"), CSurface::eWayTypeStreet},
        {QStringLiteral("pedestrian"), CSurface::eWayTypeStreet},
        {QStringLiteral("unclassified"), CSurface::eWayTypeRoad},
        {QStringLiteral("service"), CSurface::eWayTypeRoad},
        {QStringLiteral("tertiary"), CSurface::eWayTypeRoad},
        {QStringLiteral("tertiary_link"), CSurface::eWayTypeRoad},
        {QStringLiteral("secondary"), CSurface::eWayTypeBusyRoad},
        {QStringLiteral("secondary_link"), CSurface::eWayTypeBusyRoad},
        {QStringLiteral("primary"), CSurface::eWayTypeBusyRoad},
        {QStringLiteral("primary_link"), CSurface::eWayTypeBusyRoad},
        {QStringLiteral("trunk"), CSurface::eWayTypeBusyRoad},
        {QStringLiteral("trunk_link"), CSurface::eWayTypeBusyRoad},
        {QStringLiteral("motorway"), CSurface::eWayTypeBusyRoad},
        {QStringLiteral("motorway_link"), CSurface::eWayTypeBusyRoad},
    };
    return table;
}

// An English name and the disambiguation of its catalogue entry.
// "paved", "semi-paved", "unpaved" and "unknown" name a class and a label:
// the disambiguation keeps them apart in the catalogue, so that a language
// may word them differently.
struct name_t
{
    // The member order matters: QT_TRANSLATE_NOOP3 expands to a braced pair of source text and
    // disambiguation, which initialises this struct in the return statements below. Both pointers
    // refer to string literals and need no freeing.
    const char* text;
    const char* comment;
};

// The English text serves two purposes, as the source for translation and as the result of
// classKey. Rewording it changes the machine-readable key and detaches existing translations of
// the old text.
name_t classText(CSurface::class_e surfaceClass)
{
    switch (surfaceClass) {
    case CSurface::eClassPaved: return QT_TRANSLATE_NOOP3("CSurface", "paved", "surface class");
    case CSurface::eClassSemiPaved: return QT_TRANSLATE_NOOP3("CSurface", "semi-paved", "surface class");
    case CSurface::eClassUnpaved: return QT_TRANSLATE_NOOP3("CSurface", "unpaved", "surface class");
    case CSurface::eClassUnknown: break;
    }
    // Reached by eClassUnknown and also by a stored number outside the enumeration, so that the
    // function returns a usable name for every input.
    return QT_TRANSLATE_NOOP3("CSurface", "unknown", "surface class");
}

// Here "other" and "no data" are distinct answers: eWayTypeOther is a way of a kind not listed,
// whereas a number outside the enumeration, such as -1, ends at the last return as "no data".
name_t wayTypeText(CSurface::waytype_e waytype)
{
    switch (waytype) {
    case CSurface::eWayTypePath: return QT_TRANSLATE_NOOP3("CSurface", "path", "way type");
    case CSurface::eWayTypeTrack: return QT_TRANSLATE_NOOP3("CSurface", "forest/field track", "way type");
    case CSurface::eWayTypeCycleway: return QT_TRANSLATE_NOOP3("CSurface", "cycleway", "way type");
    case CSurface::eWayTypeSteps: return QT_TRANSLATE_NOOP3("CSurface", "steps", "way type");
    case CSurface::eWayTypeStreet: return QT_TRANSLATE_NOOP3("CSurface", "street", "way type");
    case CSurface::eWayTypeRoad: return QT_TRANSLATE_NOOP3("CSurface", "road", "way type");
    case CSurface::eWayTypeBusyRoad: return QT_TRANSLATE_NOOP3("CSurface", "busy road", "way type");
    case CSurface::eWayTypeOther: return QT_TRANSLATE_NOOP3("CSurface", "other", "way type");
    }
    return QT_TRANSLATE_NOOP3("CSurface", "no data", "way type");
}

// The two assumed labels carry their own wording, so that a reader can tell a guess by classify
// from a tagged surface: eLabelPaved gives "paved", eLabelPavedAssumed gives "paved (assumed)".
name_t labelText(CSurface::label_e label)
{
    switch (label) {
    case CSurface::eLabelAsphalt: return QT_TRANSLATE_NOOP3("CSurface", "asphalt", "surface");
    case CSurface::eLabelPaved: return QT_TRANSLATE_NOOP3("CSurface", "paved", "surface");
    case CSurface::eLabelConcrete: return QT_TRANSLATE_NOOP3("CSurface", "concrete", "surface");
    case CSurface::eLabelConcreteLanes: return QT_TRANSLATE_NOOP3("CSurface", "concrete lanes", "surface");
    case CSurface::eLabelConcretePlates: return QT_TRANSLATE_NOOP3("CSurface", "concrete plates", "surface");
    case CSurface::eLabelPavingStones: return QT_TRANSLATE_NOOP3("CSurface", "paving stones", "surface");
    case CSurface::eLabelCobblestones: return QT_TRANSLATE_NOOP3("CSurface", "cobblestones", "surface");
    case CSurface::eLabelMetal: return QT_TRANSLATE_NOOP3("CSurface", "metal", "surface");
    case CSurface::eLabelWood: return QT_TRANSLATE_NOOP3("CSurface", "wood", "surface");
    case CSurface::eLabelCompacted: return QT_TRANSLATE_NOOP3("CSurface", "compacted", "surface");
    case CSurface::eLabelFineGravel: return QT_TRANSLATE_NOOP3("CSurface", "fine gravel", "surface");
    case CSurface::eLabelGravel: return QT_TRANSLATE_NOOP3("CSurface", "gravel", "surface");
    case CSurface::eLabelPebblestone: return QT_TRANSLATE_NOOP3("CSurface", "pebblestone", "surface");
    case CSurface::eLabelGrassPavers: return QT_TRANSLATE_NOOP3("CSurface", "grass pavers", "surface");
    case CSurface::eLabelSemiPaved: return QT_TRANSLATE_NOOP3("CSurface", "semi-paved", "surface");
    case CSurface::eLabelUnpaved: return QT_TRANSLATE_NOOP3("CSurface", "unpaved", "surface");
    case CSurface::eLabelDirt: return QT_TRANSLATE_NOOP3("CSurface", "dirt", "surface");
    case CSurface::eLabelNaturalGround: return QT_TRANSLATE_NOOP3("CSurface", "natural ground", "surface");
    case CSurface::eLabelGrass: return QT_TRANSLATE_NOOP3("CSurface", "grass", "surface");
    case CSurface::eLabelMud: return QT_TRANSLATE_NOOP3("CSurface", "mud", "surface");
    case CSurface::eLabelSand: return QT_TRANSLATE_NOOP3("CSurface", "sand", "surface");
    case CSurface::eLabelWoodchips: return QT_TRANSLATE_NOOP3("CSurface", "woodchips", "surface");
    case CSurface::eLabelRock: return QT_TRANSLATE_NOOP3("CSurface", "rock", "surface");
    case CSurface::eLabelSteppingStones: return QT_TRANSLATE_NOOP3("CSurface", "stepping stones", "surface");
    case CSurface::eLabelPavedAssumed: return QT_TRANSLATE_NOOP3("CSurface", "paved (assumed)", "surface");
    case CSurface::eLabelUnpavedAssumed: return QT_TRANSLATE_NOOP3("CSurface", "unpaved (assumed)", "surface");
    case CSurface::eLabelUnknown: break;
    }
    return QT_TRANSLATE_NOOP3("CSurface", "unknown", "surface");
}

// The context "CSurface" must equal the one in the QT_TRANSLATE_NOOP3 entries, and the
// disambiguation must be passed along, or the catalogue lookup misses and the English text comes
// back. The lookup runs on every call, so a translator installed later takes effect from the next
// call on.
QString translated(const name_t& name)
{
    return QCoreApplication::translate("CSurface", name.text, name.comment);
}

} // namespace

QString CSurface::className(class_e surfaceClass)
{
    return translated(classText(surfaceClass));
}

QString CSurface::wayTypeName(waytype_e waytype)
{
    return translated(wayTypeText(waytype));
}

QString CSurface::labelName(label_e label)
{
    return translated(labelText(label));
}

QString CSurface::classKey(class_e surfaceClass)
{
    // Latin-1 is enough because the texts in the switch functions are plain ASCII.
    return QString::fromLatin1(classText(surfaceClass).text);
}

QString CSurface::wayTypeKey(waytype_e waytype)
{
    return QString::fromLatin1(wayTypeText(waytype).text);
}

QString CSurface::labelKey(label_e label)
{
    // A key is unique only within its own kind: "paved" is the key of both eLabelPaved and
    // eClassPaved, so a consumer has to know which field it reads.
    return QString::fromLatin1(labelText(label).text);
}

QColor CSurface::classColor(class_e surfaceClass)
{
    switch (surfaceClass) {
    case eClassPaved: return QColor(84, 110, 122);
    case eClassSemiPaved: return QColor(249, 168, 37);
    case eClassUnpaved: return QColor(121, 85, 72);
    case eClassUnknown: break;
    }
    // One fallback for eClassUnknown and for numbers outside the enumeration, set well apart from
    // the three class colours.
    return QColor(224, 64, 251);
}

QColor CSurface::wayTypeColor(waytype_e waytype)
{
    switch (waytype) {
    case eWayTypePath: return QColor(46, 125, 50);
    case eWayTypeTrack: return QColor(141, 110, 99);
    case eWayTypeCycleway: return QColor(30, 136, 229);
    case eWayTypeSteps: return QColor(106, 27, 154);
    case eWayTypeStreet: return QColor(253, 216, 53);
    case eWayTypeRoad: return QColor(251, 140, 0);
    case eWayTypeBusyRoad: return QColor(211, 47, 47);
    case eWayTypeOther: return QColor(117, 117, 117);
    }
    // values outside the enumeration mean "no data", drawn like an unknown class
    return QColor(224, 64, 251);
}

CSurface::waytype_e CSurface::wayType(const QString& highway)
{
    // A null or empty string is not a key of the table and gives eWayTypeOther as well, and so
    // does a value in another case, such as "Track".
    return waytypes().value(highway, eWayTypeOther);
}

// The way type depends on the highway tag alone; label and class are decided by the first rule
// that applies. For highway "track", surface "gravel" and tracktype "grade1" the result is gravel,
// semi-paved, track, because the surface is found before the grade is looked at.
CSurface::info_t CSurface::classify(const tags_t& tags)
{
    info_t info;
    info.waytype = wayType(tags.highway);

    // A tagged surface always wins; without one, the grade of a track or the
    // kind of way decides what the ground most likely is.
    const auto surface = surfaces().constFind(tags.surface);
    // An unlisted value such as "asphalt;gravel" is handled just like a missing tag and falls
    // through to the rules below.
    if (surface != surfaces().constEnd()) {
        info.label = surface->label;
        info.surfaceClass = surface->surfaceClass;
        return info;
    }

    // This branch must return in either case: a track without a usable grade would otherwise reach
    // the last rule and be reported as assumed paved. With "grade2" the result is semi-paved,
    // without a grade it is unknown.
    if (tags.highway == u"track") {
        const auto grade = tracktypes().constFind(tags.tracktype);
        if (grade != tracktypes().constEnd()) {
            info.label = grade->label;
            info.surfaceClass = grade->surfaceClass;
        } else {
            info.label = eLabelUnknown;
            info.surfaceClass = eClassUnknown;
        }
        return info;
    }

    if (tags.highway == u"path" || tags.highway == u"bridleway") {
        info.label = eLabelUnpavedAssumed;
        info.surfaceClass = eClassUnpaved;
        return info;
    }

    // Any footway value but "sidewalk" counts as unpaved here, a missing one included. Since the
    // surface table was asked first, a footway tagged "asphalt" never gets this far.
    if (tags.highway == u"footway" && tags.footway != u"sidewalk") {
        info.label = eLabelUnpavedAssumed;
        info.surfaceClass = eClassUnpaved;
        return info;
    }

    // sidewalks and every other kind of way, unknown and empty ones included
    info.label = eLabelPavedAssumed;
    // The class carries no hint that it is assumed; only the label does. A caller that must
    // separate tagged from guessed ground has to look at the label.
    info.surfaceClass = eClassPaved;
    return info;
}
