#include "CSurface.h"

#include <QCoreApplication>
#include <QHash>

// A reader keeps one per tag row and one per cached grid cell.
static_assert(sizeof(CSurface::info_t) == 3, "a classification must stay three bytes");

namespace {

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
    return table;
}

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

} // namespace

// "paved", "semi-paved", "unpaved" and "unknown" name a class and a label:
// the disambiguation keeps them apart in the catalogue, so that a language
// may word them differently.

QString CSurface::className(class_e surfaceClass)
{
    switch (surfaceClass) {
    case eClassPaved: return QCoreApplication::translate("CSurface", "paved", "surface class");
    case eClassSemiPaved: return QCoreApplication::translate("CSurface", "semi-paved", "surface class");
    case eClassUnpaved: return QCoreApplication::translate("CSurface", "unpaved", "surface class");
    case eClassUnknown: break;
    }
    return QCoreApplication::translate("CSurface", "unknown", "surface class");
}

QString CSurface::wayTypeName(waytype_e waytype)
{
    switch (waytype) {
    case eWayTypePath: return QCoreApplication::translate("CSurface", "path", "way type");
    case eWayTypeTrack: return QCoreApplication::translate("CSurface", "forest/field track", "way type");
    case eWayTypeCycleway: return QCoreApplication::translate("CSurface", "cycleway", "way type");
    case eWayTypeSteps: return QCoreApplication::translate("CSurface", "steps", "way type");
    case eWayTypeStreet: return QCoreApplication::translate("CSurface", "street", "way type");
    case eWayTypeRoad: return QCoreApplication::translate("CSurface", "road", "way type");
    case eWayTypeBusyRoad: return QCoreApplication::translate("CSurface", "busy road", "way type");
    case eWayTypeOther: return QCoreApplication::translate("CSurface", "other", "way type");
    }
    return QCoreApplication::translate("CSurface", "no data", "way type");
}

QString CSurface::labelName(label_e label)
{
    switch (label) {
    case eLabelAsphalt: return QCoreApplication::translate("CSurface", "asphalt", "surface");
    case eLabelPaved: return QCoreApplication::translate("CSurface", "paved", "surface");
    case eLabelConcrete: return QCoreApplication::translate("CSurface", "concrete", "surface");
    case eLabelConcreteLanes: return QCoreApplication::translate("CSurface", "concrete lanes", "surface");
    case eLabelConcretePlates: return QCoreApplication::translate("CSurface", "concrete plates", "surface");
    case eLabelPavingStones: return QCoreApplication::translate("CSurface", "paving stones", "surface");
    case eLabelCobblestones: return QCoreApplication::translate("CSurface", "cobblestones", "surface");
    case eLabelMetal: return QCoreApplication::translate("CSurface", "metal", "surface");
    case eLabelWood: return QCoreApplication::translate("CSurface", "wood", "surface");
    case eLabelCompacted: return QCoreApplication::translate("CSurface", "compacted", "surface");
    case eLabelFineGravel: return QCoreApplication::translate("CSurface", "fine gravel", "surface");
    case eLabelGravel: return QCoreApplication::translate("CSurface", "gravel", "surface");
    case eLabelPebblestone: return QCoreApplication::translate("CSurface", "pebblestone", "surface");
    case eLabelGrassPavers: return QCoreApplication::translate("CSurface", "grass pavers", "surface");
    case eLabelSemiPaved: return QCoreApplication::translate("CSurface", "semi-paved", "surface");
    case eLabelUnpaved: return QCoreApplication::translate("CSurface", "unpaved", "surface");
    case eLabelDirt: return QCoreApplication::translate("CSurface", "dirt", "surface");
    case eLabelNaturalGround: return QCoreApplication::translate("CSurface", "natural ground", "surface");
    case eLabelGrass: return QCoreApplication::translate("CSurface", "grass", "surface");
    case eLabelMud: return QCoreApplication::translate("CSurface", "mud", "surface");
    case eLabelSand: return QCoreApplication::translate("CSurface", "sand", "surface");
    case eLabelWoodchips: return QCoreApplication::translate("CSurface", "woodchips", "surface");
    case eLabelRock: return QCoreApplication::translate("CSurface", "rock", "surface");
    case eLabelSteppingStones: return QCoreApplication::translate("CSurface", "stepping stones", "surface");
    case eLabelPavedAssumed: return QCoreApplication::translate("CSurface", "paved (assumed)", "surface");
    case eLabelUnpavedAssumed: return QCoreApplication::translate("CSurface", "unpaved (assumed)", "surface");
    case eLabelUnknown: break;
    }
    return QCoreApplication::translate("CSurface", "unknown", "surface");
}

QColor CSurface::classColor(class_e surfaceClass)
{
    switch (surfaceClass) {
    case eClassPaved: return QColor(84, 110, 122);
    case eClassSemiPaved: return QColor(249, 168, 37);
    case eClassUnpaved: return QColor(121, 85, 72);
    case eClassUnknown: break;
    }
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
    return waytypes().value(highway, eWayTypeOther);
}

CSurface::info_t CSurface::classify(const tags_t& tags)
{
    info_t info;
    info.waytype = wayType(tags.highway);

    // A tagged surface always wins; without one, the grade of a track or the
    // kind of way decides what the ground most likely is.
    const auto surface = surfaces().constFind(tags.surface);
    if (surface != surfaces().constEnd()) {
        info.label = surface->label;
        info.surfaceClass = surface->surfaceClass;
        return info;
    }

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

    if (tags.highway == u"footway" && tags.footway != u"sidewalk") {
        info.label = eLabelUnpavedAssumed;
        info.surfaceClass = eClassUnpaved;
        return info;
    }

    // sidewalks and every other kind of way, unknown and empty ones included
    info.label = eLabelPavedAssumed;
    info.surfaceClass = eClassPaved;
    return info;
}
