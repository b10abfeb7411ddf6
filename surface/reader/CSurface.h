#ifndef CSURFACE_H
#define CSURFACE_H

#include <QColor>
#include <QString>
#include <QtGlobal>

// The words in which a map speaks about the ground under a way: a coarse
// surface class, the kind of way and a fine surface label, with their display
// names and colours, and the mapping from raw OSM tag values to them.
//
// The numeric values of the enumerations are part of the interface: hosts
// store and compare them. Every value of the underlying type, also one outside
// the named range, still gets a name and a colour.
class CSurface
{
public:
    enum class_e : qint8 { eClassPaved = 0, eClassSemiPaved = 1, eClassUnpaved = 2, eClassUnknown = 3 };

    enum waytype_e : qint8 {
        eWayTypePath = 0,
        eWayTypeTrack = 1,
        eWayTypeCycleway = 2,
        eWayTypeSteps = 3,
        eWayTypeStreet = 4,
        eWayTypeRoad = 5,
        eWayTypeBusyRoad = 6,
        eWayTypeOther = 7
    };

    enum label_e : qint8 {
        eLabelAsphalt = 0,
        eLabelPaved = 1,
        eLabelConcrete = 2,
        eLabelConcreteLanes = 3,
        eLabelConcretePlates = 4,
        eLabelPavingStones = 5,
        eLabelCobblestones = 6,
        eLabelMetal = 7,
        eLabelWood = 8,
        eLabelCompacted = 9,
        eLabelFineGravel = 10,
        eLabelGravel = 11,
        eLabelPebblestone = 12,
        eLabelGrassPavers = 13,
        eLabelSemiPaved = 14,
        eLabelUnpaved = 15,
        eLabelDirt = 16,
        eLabelNaturalGround = 17,
        eLabelGrass = 18,
        eLabelMud = 19,
        eLabelSand = 20,
        eLabelWoodchips = 21,
        eLabelRock = 22,
        eLabelSteppingStones = 23,
        eLabelPavedAssumed = 24,
        eLabelUnpavedAssumed = 25,
        eLabelUnknown = 26
    };

    // Raw values of the four tags that decide a way's surface; a tag the way
    // does not carry is an empty or null string, both mean the same.
    struct tags_t
    {
        QString highway;
        QString surface;
        QString tracktype;
        QString footway;
    };

    // Three bytes: small enough to be kept per tag row and per grid cell.
    struct info_t
    {
        label_e label = eLabelUnknown;
        class_e surfaceClass = eClassUnknown;
        waytype_e waytype = eWayTypeOther;

        // Written out rather than defaulted, which would need C++20 of hosts.
        bool operator==(const info_t& other) const
        {
            return label == other.label && surfaceClass == other.surfaceClass && waytype == other.waytype;
        }
        bool operator!=(const info_t& other) const { return !(*this == other); }
    };

    CSurface() = delete;

    // Display names, in the language of the installed catalogue.
    static QString className(class_e surfaceClass);
    static QString wayTypeName(waytype_e waytype);
    static QString labelName(label_e label);
    // The English names, the same in every language: what machine outputs
    // (JSON, CSV, GeoJSON) carry and layer styles match.
    static QString classKey(class_e surfaceClass);
    static QString wayTypeKey(waytype_e waytype);
    static QString labelKey(label_e label);
    static QColor classColor(class_e surfaceClass);
    static QColor wayTypeColor(waytype_e waytype);

    static waytype_e wayType(const QString& highway);
    static info_t classify(const tags_t& tags);
};

#endif // CSURFACE_H
