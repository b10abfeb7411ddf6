/*
 * Checks a classifier that turns four strings (highway, surface, tracktype, footway) into a label,
 * a class and a way type, and checks the names, keys and colours of those values. Except for one
 * plain slot, the tests are table driven: a _data slot fills the table and Qt Test runs its
 * namesake once per row, which fetches the columns by name. Enum values travel through the tables
 * as ints, so that rows can also hold numbers outside the enums. Two helpers turn a kind string
 * into the right name or key function. The last test installs a marking translator to show that
 * names are translated while keys stay English.
 */
#include "CSurface.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

namespace {

// Translates every text of the given context into a marker that shows the
// disambiguation it was looked up with, so that entries sharing an English
// word can be told apart.
class MarkingTranslator : public QTranslator
{
public:
    // A translator with no catalogue loaded reports itself as empty, and installTranslator()
    // returns false for such a one. Without this override the QVERIFY in catalogueEntries() would
    // fail.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override
    {
        // A null string tells Qt that this translator has no entry, so the lookup goes on and
        // finally falls back to the source text. An empty but non-null string would count as a
        // translation.
        if (qstrcmp(context, "CSurface") != 0)
            return QString();
        // For example, source "paved" with disambiguation "surface class" becomes "[surface
        // class]paved". The two-argument arg() fills both places in one pass, so a percent sign in
        // the first text is not taken for a placeholder.
        return QStringLiteral("[%1]%2").arg(QString::fromUtf8(disambiguation), QString::fromUtf8(source));
    }
};

// Whatever is neither "class" nor "waytype" is handled as a label, so a misspelt kind in a data
// row would silently test labelName().
QString nameOf(const QString& kind, int value)
{
    // Rows also pass numbers that name no enumerator, such as 4 or -1. The cast hands them on,
    // which is how the fallback of the function gets tested.
    if (kind == u"class")
        return CSurface::className(CSurface::class_e(value));
    if (kind == u"waytype")
        return CSurface::wayTypeName(CSurface::waytype_e(value));
    return CSurface::labelName(CSurface::label_e(value));
}

// Has to choose by kind exactly as nameOf() does, because names() and catalogueEntries() call both
// for the same row and expect them to speak of the same value.
QString keyOf(const QString& kind, int value)
{
    if (kind == u"class")
        return CSurface::classKey(CSurface::class_e(value));
    if (kind == u"waytype")
        return CSurface::wayTypeKey(CSurface::waytype_e(value));
    return CSurface::labelKey(CSurface::label_e(value));
}

} // namespace

// Qt Test finds the private slots through the meta object and runs them in the order of
// declaration. The class has no fields, so the tests do not depend on one another.
class TestSurface : public QObject
{
    Q_OBJECT

private slots:
    void classify_data();
    void classify();
    void wayTypeOfEmptyAndUnknown();
    void names_data();
    void names();
    void colours_data();
    void colours();
    void catalogueEntries_data();
    void catalogueEntries();
};

// The column names and types must agree with the QFETCH calls in classify(): Qt Test checks both
// at run time, not when compiling.
void TestSurface::classify_data()
{
    QTest::addColumn<QString>("highway");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("tracktype");
    QTest::addColumn<QString>("footway");
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("surfaceClass");
    QTest::addColumn<int>("waytype");

    // The parameters keep their enum types, so the compiler rejects a class given in the place of
    // a label, which the int columns could not notice. The values must be streamed in the order in
    // which the columns were added.
    auto row = [](const char* name, const char* highway, const char* surface, const char* tracktype, const char* footway,
                  CSurface::label_e label, CSurface::class_e surfaceClass, CSurface::waytype_e waytype) {
        QTest::newRow(name) << QString::fromUtf8(highway) << QString::fromUtf8(surface) << QString::fromUtf8(tracktype)
                            << QString::fromUtf8(footway) << int(label) << int(surfaceClass) << int(waytype);
    };
    using S = CSurface;

    // the decision order
    row("surface wins over grade", "track", "asphalt", "grade5", "", S::eLabelAsphalt, S::eClassPaved, S::eWayTypeTrack);
    // Keys are compared with their case. "Asphalt" is not found, so the result is what a
    // residential street without a surface gets: paved (assumed).
    row("capital surface is no key", "residential", "Asphalt", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeStreet);
    // Surrounding spaces are not trimmed off before the lookup.
    row("padded surface is no key", "residential", " asphalt", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeStreet);
    // A list is looked up as one string and not split, so neither asphalt nor gravel is recognised
    // and the assumption for a path applies.
    row("surface list is no key", "path", "asphalt;gravel", "", "", S::eLabelUnpavedAssumed, S::eClassUnpaved, S::eWayTypePath);
    // Without a known surface a track takes its result from the grade: grade1 is paved, grade2
    // semi-paved, and grade3 to grade5 are unpaved.
    row("track grade2", "track", "", "grade2", "", S::eLabelSemiPaved, S::eClassSemiPaved, S::eWayTypeTrack);
    // A surface that is no key counts like a missing one. "pebbles" is not "pebblestone", so the
    // grade decides.
    row("track unknown surface uses grade", "track", "pebbles", "grade1", "", S::eLabelPaved, S::eClassPaved, S::eWayTypeTrack);
    // A track without a usable grade stays unknown, whereas other ways fall back to an assumed
    // surface. The two rows below show the same for a grade out of range and for one with a
    // capital letter.
    row("track without grade", "track", "", "", "", S::eLabelUnknown, S::eClassUnknown, S::eWayTypeTrack);
    row("track unknown grade", "track", "", "grade6", "", S::eLabelUnknown, S::eClassUnknown, S::eWayTypeTrack);
    row("track capital grade", "track", "", "Grade1", "", S::eLabelUnknown, S::eClassUnknown, S::eWayTypeTrack);
    // The grade counts for the highway value "track" alone. If it counted here, grade1 would turn
    // the path into a paved one.
    row("path ignores grade", "path", "", "grade1", "", S::eLabelUnpavedAssumed, S::eClassUnpaved, S::eWayTypePath);
    row("bridleway", "bridleway", "", "", "", S::eLabelUnpavedAssumed, S::eClassUnpaved, S::eWayTypePath);
    // Of the footways tested, the one marked "sidewalk" is assumed paved; the others are assumed
    // unpaved like a path. The way type is a path in both cases, so this mark changes the label
    // and the class but not the way type.
    row("sidewalk", "footway", "", "", "sidewalk", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypePath);
    row("footway crossing", "footway", "", "", "crossing", S::eLabelUnpavedAssumed, S::eClassUnpaved, S::eWayTypePath);
    row("footway plain", "footway", "", "", "", S::eLabelUnpavedAssumed, S::eClassUnpaved, S::eWayTypePath);
    row("footway capital sidewalk", "footway", "", "", "Sidewalk", S::eLabelUnpavedAssumed, S::eClassUnpaved, S::eWayTypePath);
    row("path ignores sidewalk", "path", "", "", "sidewalk", S::eLabelUnpavedAssumed, S::eClassUnpaved, S::eWayTypePath);
    row("steps", "steps", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeSteps);
    row("cycleway", "cycleway", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeCycleway);
    // A highway value without an entry, even an empty one, ends as way type other and is still
    // assumed paved, not unknown.
    row("empty highway", "", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeOther);
    // As the way is no track, grade3 is ignored; otherwise the result would be unpaved.
    row("unknown highway", "raceway", "", "grade3", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeOther);
    row("capital track", "Track", "", "grade3", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeOther);
    // A known surface is taken even where it seems unlikely. The class follows from the surface
    // and the way type from the highway, independently of each other.
    row("ground on a motorway", "motorway", "ground", "", "", S::eLabelNaturalGround, S::eClassUnpaved, S::eWayTypeBusyRoad);
    row("ground on unknown way", "construction", "ground", "", "", S::eLabelNaturalGround, S::eClassUnpaved, S::eWayTypeOther);

    // every key of the surface table, each on a way that would assume otherwise
    row("asphalt", "path", "asphalt", "", "", S::eLabelAsphalt, S::eClassPaved, S::eWayTypePath);
    row("paved", "path", "paved", "", "", S::eLabelPaved, S::eClassPaved, S::eWayTypePath);
    // Several keys can share a label: chipseal is shown as asphalt, bricks as paving stones, earth
    // as dirt. The label therefore cannot be turned back into the surface value.
    row("chipseal", "path", "chipseal", "", "", S::eLabelAsphalt, S::eClassPaved, S::eWayTypePath);
    row("concrete", "path", "concrete", "", "", S::eLabelConcrete, S::eClassPaved, S::eWayTypePath);
    // The part after the colon belongs to the key and leads to a label of its own, different from
    // plain concrete.
    row("concrete:lanes", "path", "concrete:lanes", "", "", S::eLabelConcreteLanes, S::eClassPaved, S::eWayTypePath);
    row("concrete:plates", "path", "concrete:plates", "", "", S::eLabelConcretePlates, S::eClassPaved, S::eWayTypePath);
    row("paving_stones", "path", "paving_stones", "", "", S::eLabelPavingStones, S::eClassPaved, S::eWayTypePath);
    row("sett", "path", "sett", "", "", S::eLabelCobblestones, S::eClassPaved, S::eWayTypePath);
    row("cobblestone", "path", "cobblestone", "", "", S::eLabelCobblestones, S::eClassPaved, S::eWayTypePath);
    row("unhewn_cobblestone", "path", "unhewn_cobblestone", "", "", S::eLabelCobblestones, S::eClassPaved, S::eWayTypePath);
    row("bricks", "path", "bricks", "", "", S::eLabelPavingStones, S::eClassPaved, S::eWayTypePath);
    row("metal", "path", "metal", "", "", S::eLabelMetal, S::eClassPaved, S::eWayTypePath);
    row("wood", "path", "wood", "", "", S::eLabelWood, S::eClassPaved, S::eWayTypePath);
    // From here on the way is residential, which is assumed paved. If one of these keys were lost,
    // the row would yield paved (assumed) instead of a semi-paved or unpaved class.
    row("compacted", "residential", "compacted", "", "", S::eLabelCompacted, S::eClassSemiPaved, S::eWayTypeStreet);
    row("fine_gravel", "residential", "fine_gravel", "", "", S::eLabelFineGravel, S::eClassSemiPaved, S::eWayTypeStreet);
    row("gravel", "residential", "gravel", "", "", S::eLabelGravel, S::eClassSemiPaved, S::eWayTypeStreet);
    row("pebblestone", "residential", "pebblestone", "", "", S::eLabelPebblestone, S::eClassSemiPaved, S::eWayTypeStreet);
    row("grass_paver", "residential", "grass_paver", "", "", S::eLabelGrassPavers, S::eClassSemiPaved, S::eWayTypeStreet);
    row("unpaved", "residential", "unpaved", "", "", S::eLabelUnpaved, S::eClassUnpaved, S::eWayTypeStreet);
    row("dirt", "residential", "dirt", "", "", S::eLabelDirt, S::eClassUnpaved, S::eWayTypeStreet);
    row("earth", "residential", "earth", "", "", S::eLabelDirt, S::eClassUnpaved, S::eWayTypeStreet);
    row("ground", "residential", "ground", "", "", S::eLabelNaturalGround, S::eClassUnpaved, S::eWayTypeStreet);
    row("grass", "residential", "grass", "", "", S::eLabelGrass, S::eClassUnpaved, S::eWayTypeStreet);
    row("mud", "residential", "mud", "", "", S::eLabelMud, S::eClassUnpaved, S::eWayTypeStreet);
    row("sand", "residential", "sand", "", "", S::eLabelSand, S::eClassUnpaved, S::eWayTypeStreet);
    row("woodchips", "residential", "woodchips", "", "", S::eLabelWoodchips, S::eClassUnpaved, S::eWayTypeStreet);
    row("rock", "residential", "rock", "", "", S::eLabelRock, S::eClassUnpaved, S::eWayTypeStreet);
    row("stepping_stones", "residential", "stepping_stones", "", "", S::eLabelSteppingStones, S::eClassUnpaved, S::eWayTypeStreet);

    // every key of the track-grade table
    row("grade1", "track", "", "grade1", "", S::eLabelPaved, S::eClassPaved, S::eWayTypeTrack);
    row("grade3", "track", "", "grade3", "", S::eLabelUnpaved, S::eClassUnpaved, S::eWayTypeTrack);
    row("grade4", "track", "", "grade4", "", S::eLabelUnpaved, S::eClassUnpaved, S::eWayTypeTrack);
    row("grade5", "track", "", "grade5", "", S::eLabelUnpaved, S::eClassUnpaved, S::eWayTypeTrack);

    // every key of the way-type table not met above
    row("living_street", "living_street", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeStreet);
    row("pedestrian", "pedestrian", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeStreet);
    row("unclassified", "unclassified", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeRoad);
    row("service", "service", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeRoad);
    row("tertiary", "tertiary", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeRoad);
    // Link roads fall into the group of the road they belong to: tertiary_link is a road,
    // secondary_link a busy road.
    row("tertiary_link", "tertiary_link", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeRoad);
    row("secondary", "secondary", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeBusyRoad);
    row("secondary_link", "secondary_link", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeBusyRoad);
    row("primary", "primary", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeBusyRoad);
    row("primary_link", "primary_link", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeBusyRoad);
    row("trunk", "trunk", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeBusyRoad);
    row("trunk_link", "trunk_link", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeBusyRoad);
    row("motorway_link", "motorway_link", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeBusyRoad);
    // One wrong letter case is enough to drop from busy road to other. The assumed label stays the
    // same, so the way type column alone reveals it.
    row("capital in a way type", "motorway_Link", "", "", "", S::eLabelPavedAssumed, S::eClassPaved, S::eWayTypeOther);
}

void TestSurface::classify()
{
    QFETCH(QString, highway);
    QFETCH(QString, surface);
    QFETCH(QString, tracktype);
    QFETCH(QString, footway);
    QFETCH(int, label);
    QFETCH(int, surfaceClass);
    QFETCH(int, waytype);

    // The four strings are told apart by position, so two swapped ones would still compile.
    const CSurface::info_t info = CSurface::classify({highway, surface, tracktype, footway});
    QCOMPARE(int(info.label), label);
    QCOMPARE(int(info.surfaceClass), surfaceClass);
    QCOMPARE(int(info.waytype), waytype);
    // The way type depends on the highway value alone, so asking for it directly must give what
    // classify() put into the result.
    QCOMPARE(int(CSurface::wayType(highway)), waytype);

    // A null string means the same as an empty one.
    auto orNull = [](const QString& value) { return value.isEmpty() ? QString() : value; };
    // The strings of the table come from fromUtf8(""), which is empty but not null. This second
    // call is what covers null strings.
    QCOMPARE(CSurface::classify({orNull(highway), orNull(surface), orNull(tracktype), orNull(footway)}), info);
}

void TestSurface::wayTypeOfEmptyAndUnknown()
{
    QCOMPARE(CSurface::wayType(QString()), CSurface::eWayTypeOther);
    QCOMPARE(CSurface::wayType(QStringLiteral("")), CSurface::eWayTypeOther);
    // "footway" would be a path; the trailing space makes it unknown, as the value is not trimmed.
    QCOMPARE(CSurface::wayType(QStringLiteral("footway ")), CSurface::eWayTypeOther);
}

void TestSurface::names_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");

    // The position in the list is the enum value, so the order must follow the enumerators, which
    // count up from 0. A new enumerator in the middle shifts the rows after it.
    const QStringList classes{"paved", "semi-paved", "unpaved", "unknown"};
    for (int i = 0; i < classes.size(); ++i)
        QTest::addRow("class %d", i) << "class" << i << classes[i];
    // 4 is the first number after the four classes; 127 and -128 are the limits of a signed byte.
    // They must be named like the real value 3.
    for (const int outside : {4, 127, -1, -128})
        QTest::addRow("class %d", outside) << "class" << outside << "unknown";

    const QStringList waytypes{"path", "forest/field track", "cycleway", "steps", "street", "road", "busy road", "other"};
    for (int i = 0; i < waytypes.size(); ++i)
        QTest::addRow("waytype %d", i) << "waytype" << i << waytypes[i];
    // Unlike classes and labels, a way type out of range has a text of its own. "no data" must not
    // be confused with "other", which is the valid value 7.
    for (const int outside : {8, 127, -1, -128})
        QTest::addRow("waytype %d", outside) << "waytype" << outside << "no data";

    const QStringList labels{"asphalt",
                             "paved",
                             "concrete",
                             "concrete lanes",
                             "concrete plates",
                             "paving stones",
                             "cobblestones",
                             "metal",
                             "wood",
                             "compacted",
                             "fine gravel",
                             "gravel",
                             "pebblestone",
                             "grass pavers",
                             "semi-paved",
                             "unpaved",
                             "dirt",
                             "natural ground",
                             "grass",
                             "mud",
                             "sand",
                             "woodchips",
                             "rock",
                             "stepping stones",
                             "paved (assumed)",
                             "unpaved (assumed)",
                             "unknown"};
    for (int i = 0; i < labels.size(); ++i)
        QTest::addRow("label %d", i) << "label" << i << labels[i];
    // The 27 labels use 0 to 26, so 27 is the first number outside.
    for (const int outside : {27, 127, -1, -128})
        QTest::addRow("label %d", outside) << "label" << outside << "unknown";
}

void TestSurface::names()
{
    QFETCH(QString, kind);
    QFETCH(int, value);
    QFETCH(QString, name);
    // No translator is installed here, so the display name is the English source text and equals
    // the key.
    QCOMPARE(nameOf(kind, value), name);
    QCOMPARE(keyOf(kind, value), name);
}

void TestSurface::colours_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("rgb");

    const QStringList classes{"#546E7A", "#F9A825", "#795548", "#E040FB"};
    for (int i = 0; i < classes.size(); ++i)
        QTest::addRow("class %d", i) << "class" << i << classes[i];
    // Values outside the enum get the colour of the unknown class, value 3.
    for (const int outside : {4, -1, -128})
        QTest::addRow("class %d", outside) << "class" << outside << "#E040FB";

    const QStringList waytypes{"#2E7D32", "#8D6E63", "#1E88E5", "#6A1B9A", "#FDD835", "#FB8C00", "#D32F2F", "#757575"};
    for (int i = 0; i < waytypes.size(); ++i)
        QTest::addRow("waytype %d", i) << "waytype" << i << waytypes[i];
    // The colour for values out of range is the one of the unknown class, which none of the eight
    // way types uses.
    for (const int outside : {8, -1, 127})
        QTest::addRow("waytype %d", outside) << "waytype" << outside << "#E040FB";
}

void TestSurface::colours()
{
    QFETCH(QString, kind);
    QFETCH(int, value);
    QFETCH(QString, rgb);

    const QColor colour = kind == u"class" ? CSurface::classColor(CSurface::class_e(value))
                                           : CSurface::wayTypeColor(CSurface::waytype_e(value));
    // An invalid QColor would still give "#000000" as its name; its spec tells it apart from a
    // real colour.
    QCOMPARE(colour.spec(), QColor::Rgb);
    // QColor writes hex digits in lower case, while the table has them in capitals.
    QCOMPARE(colour.name(QColor::HexRgb).toUpper(), rgb);
    // The HexRgb form leaves out the alpha value, so a transparent colour has to be caught
    // separately.
    QCOMPARE(colour.alpha(), 255);
}

void TestSurface::catalogueEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("translated");

    // The words that name a class and a label must be separate entries.
    QTest::newRow("paved class") << "class" << int(CSurface::eClassPaved) << "paved"
                                 << "[surface class]paved";
    // Same English word as in the row above, but looked up with another disambiguation. With one
    // shared entry, one of the two rows would fail.
    QTest::newRow("paved label") << "label" << int(CSurface::eLabelPaved) << "paved"
                                 << "[surface]paved";
    QTest::newRow("semi-paved class") << "class" << int(CSurface::eClassSemiPaved) << "semi-paved"
                                      << "[surface class]semi-paved";
    QTest::newRow("semi-paved label") << "label" << int(CSurface::eLabelSemiPaved) << "semi-paved"
                                      << "[surface]semi-paved";
    QTest::newRow("unpaved class") << "class" << int(CSurface::eClassUnpaved) << "unpaved"
                                   << "[surface class]unpaved";
    QTest::newRow("unpaved label") << "label" << int(CSurface::eLabelUnpaved) << "unpaved"
                                   << "[surface]unpaved";
    QTest::newRow("unknown class") << "class" << int(CSurface::eClassUnknown) << "unknown"
                                   << "[surface class]unknown";
    // The fallback for numbers out of range must be translated too, and through the same entry as
    // the real unknown value.
    QTest::newRow("unknown class outside") << "class" << -1 << "unknown"
                                           << "[surface class]unknown";
    QTest::newRow("unknown label") << "label" << int(CSurface::eLabelUnknown) << "unknown"
                                   << "[surface]unknown";
    QTest::newRow("unknown label outside") << "label" << 27 << "unknown"
                                           << "[surface]unknown";
    QTest::newRow("way type") << "waytype" << int(CSurface::eWayTypeTrack) << "forest/field track"
                              << "[way type]forest/field track";
    QTest::newRow("no data") << "waytype" << 8 << "no data"
                             << "[way type]no data";
}

void TestSurface::catalogueEntries()
{
    QFETCH(QString, kind);
    QFETCH(int, value);
    QFETCH(QString, english);
    QFETCH(QString, translated);

    // Taken before the translator is installed, this shows that the English text is what the
    // lookup starts from.
    QCOMPARE(nameOf(kind, value), english);
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Name and key are both fetched while the translator is active and compared after its removal,
    // so that a failed comparison does not leave the function with it still installed.
    const QString name = nameOf(kind, value);
    // what machine outputs carry stays English under any catalogue
    const QString key = keyOf(kind, value);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(name, translated);
    QCOMPARE(key, english);
}

// Starts a QCoreApplication without a GUI, which is enough for translators and QColor. The moc
// output must be included because a class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestSurface)
#include "tst_surface.moc"
