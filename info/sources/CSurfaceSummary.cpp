/*
 * Gathers the figures of one database, or of a set, and prints them as a table or as JSON. For one
 * database, collect() reads the header and then adds the length of each chunk; a caller that reads
 * several side by side uses readHeader(), lengthOf(), infoOf() and addLength() itself. setTotals()
 * turns the object into the totals of a set, which changes the rows and keys shown. Both outputs
 * draw on the same sums, so a change to one usually needs its match in the other.
 */
#include "CSurfaceSummary.h"

#include "CEchoedText.h"
#include "CSurfaceDb.h"
#include "CSurfaceDbTables.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTextStream>

using SurfaceDbFormat::kE7;

namespace {

QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : CSurfaceSummary::tr("none");
}

} // namespace

namespace {

QLocale tableLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString CSurfaceSummary::kmText(double metres)
{
    return tableLocale().toString(metres / 1000.0, 'f', 3);
}

QString CSurfaceSummary::shareText(double part, double total)
{
    // A total of zero has no share and must not be divided by. A part of 250 in a total of 2000
    // gives 12.5 %, with the decimal sign of the locale.
    return total > 0.0 ? tableLocale().toString(100.0 * part / total, 'f', 1) + QStringLiteral(" %") : QStringLiteral("-");
}

QString CSurfaceSummary::countText(qint64 count)
{
    return tableLocale().toString(count);
}

QString CSurfaceSummary::numberText(double value)
{
    return tableLocale().toString(value, 'g', 10);
}

void CSurfaceSummary::printTable(QTextStream& out, const QList<QStringList>& rows, qsizetype keyWidth)
{
    // Only the first column starts with a given width, so that a caller can line the table up with
    // text printed above it.
    QList<qsizetype> widths{keyWidth};
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Rows may differ in their number of cells; a column gets its width entry when the
            // first row reaches it.
            if (widths.size() <= c)
                widths.append(0);
            widths[c] = qMax(widths[c], row[c].size());
        }
    }
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c == 0)
                line += row[c].leftJustified(widths[c]);
            else
                line += QStringLiteral("  ") + row[c].rightJustified(widths[c]);
        }
        // A row of one empty cell is trimmed to nothing and so prints as a blank line.
        out << line.trimmed() << '\n';
    }
}

// The header has to come first, since infoOf() looks tags up in the map it fills. The sums are not
// reset here, so an object collects one database once.
bool CSurfaceSummary::collect(CSurfaceDbTables& db)
{
    if (!readHeader(db))
        return false;
    const bool ok = db.forEachChunk(nullptr, CSurfaceDbTables::eColumnsGeometry, [&](const CSurfaceDbTables::row_t& row) {
        addLength(lengthOf(row), infoOf(row.tag));
        return true;
    });
    if (!ok) {
        error = db.errorString();
        return false;
    }
    return true;
}

bool CSurfaceSummary::readHeader(CSurfaceDbTables& db)
{
    meta = db.metaData();
    region = meta.value(SurfaceDbFormat::metaKey(SurfaceDbFormat::eMetaName));
    source = meta.value(SurfaceDbFormat::metaKey(SurfaceDbFormat::eMetaSource));
    osmTime = db.osmTimestamp();
    builtTime = db.created();
    timestamp = timeText(osmTime);
    built = timeText(builtTime);
    box = db.boundingBox();
    area = CSurfaceDb::areaText(box);
    chunks = db.chunkCount();
    // The number of ways is taken from the metadata, not counted from the rows; a missing entry
    // gives 0.
    ways = meta.value(SurfaceDbFormat::metaKey(SurfaceDbFormat::eMetaWays)).toLongLong();

    if (!db.countTags(tagCombinations)) {
        error = db.errorString();
        return false;
    }
    infoByTag = db.classifiedTags();
    return true;
}

// Adds the distances between neighbouring nodes: four nodes make three segments. A row with fewer
// than two nodes has length 0.
double CSurfaceSummary::lengthOf(const CChunkRows::row_t& row)
{
    double length = 0.0;
    for (int k = 1; k < row.nodeCount(); ++k)
        length += CSurfaceDb::distance(row.lat(k - 1) / kE7, row.lon(k - 1) / kE7, row.lat(k) / kE7, row.lon(k) / kE7);
    return length;
}

// The pointer leads into infoByTag, so it must not be kept across another readHeader(), which
// replaces the map.
const CSurface::info_t* CSurfaceSummary::infoOf(qint32 tag) const
{
    const auto info = infoByTag.constFind(tag);
    return info != infoByTag.cend() ? &*info : nullptr;
}

// Each length goes into one class slot and one way type slot, so either list adds up to
// totalLength. A null info takes the last slots, 4 of the classes and 8 of the way types; other
// values must stay below these, as they index the lists unchecked.
void CSurfaceSummary::addLength(double metres, const CSurface::info_t* info)
{
    classLength[info ? int(info->surfaceClass) : kClasses] += metres;
    wayTypeLength[info ? int(info->waytype) : kWayTypes] += metres;
    totalLength += metres;
}

// A databaseCount above 0 is what switches metaRows() and toJson() to the form for a set, without
// region, source and times.
void CSurfaceSummary::setTotals(int databaseCount, const QRectF& areaBox, qint64 chunkCount, qint64 wayCount, qint64 combinations)
{
    databases = databaseCount;
    box = areaBox;
    area = CSurfaceDb::areaText(box);
    chunks = chunkCount;
    ways = wayCount;
    tagCombinations = combinations;
}

QList<QStringList> CSurfaceSummary::metaRows() const
{
    if (databases > 0) {
        return {
            {tr("databases"), countText(databases)},
            {tr("area"), area},
            {tr("chunks"), countText(chunks)},
            {tr("ways"), countText(ways)},
            {tr("tag combinations"), countText(tagCombinations)},
        };
    }
    // Texts of the file, shown as outside text is; the JSON form escapes
    // them itself and keeps them whole.
    QList<QStringList> rows;
    // Without setFile() the row is left out, so the table of a single database need not repeat its
    // name.
    if (!file.isEmpty())
        rows.append({tr("database"), CEchoedText::of(file)});
    return rows
           + QList<QStringList>{
               {tr("region"), CEchoedText::of(region)},
               {tr("source"), CEchoedText::of(source)},
               {tr("OSM timestamp"), timestamp},
               {tr("built"), built},
               {tr("area"), area},
               {tr("chunks"), countText(chunks)},
               {tr("ways"), countText(ways)},
               {tr("tag combinations"), countText(tagCombinations)},
           };
}

// The slot past the named ones holds the chunks without a tag row.
QString CSurfaceSummary::lengthName(qsizetype slot, qsizetype named, bool byClass)
{
    if (slot == named)
        return tr("no data");
    return byClass ? CSurface::className(CSurface::class_e(slot)) : CSurface::wayTypeName(CSurface::waytype_e(slot));
}

QString CSurfaceSummary::lengthKey(qsizetype slot, qsizetype named, bool byClass)
{
    // Not translated, unlike lengthName(), so that programs reading the JSON find the same key in
    // every language.
    if (slot == named)
        return QStringLiteral("no data");
    return byClass ? CSurface::classKey(CSurface::class_e(slot)) : CSurface::wayTypeKey(CSurface::waytype_e(slot));
}

QList<QStringList> CSurfaceSummary::lengthRows(const QString& heading, const QList<double>& lengths, bool byClass) const
{
    const auto share = [this](double length) { return shareText(length, totalLength); };
    QList<QStringList> rows{{heading, tr("length (km)"), tr("share")}};
    // The last index is the slot without a name: five class lengths give 4, one past the class
    // values 0 to 3.
    const qsizetype named = lengths.size() - 1;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        // The slot of chunks without a tag row only shows when it has length.
        if (i == named && lengths[i] <= 0.0)
            continue;
        rows.append({lengthName(i, named, byClass), kmText(lengths[i]), share(lengths[i])});
    }
    // The total includes the length without a tag row, so the shares above add up to 100 % apart
    // from rounding.
    rows.append({tr("total"), kmText(totalLength), share(totalLength)});
    return rows;
}

void CSurfaceSummary::print(QTextStream& out) const
{
    // One key column for all three parts, so that they read as one table.
    const QList<QStringList> metas = metaRows();
    QList<QStringList> lengths = lengthRows(tr("surface class"), classLength, true);
    // The row needs its one empty cell: the loop below calls first() on each row, which an empty
    // list does not allow.
    lengths.append(QStringList{QString()});
    lengths.append(lengthRows(tr("way type"), wayTypeLength, false));
    qsizetype keyWidth = 0;
    for (const QStringList& row : metas + lengths)
        keyWidth = qMax(keyWidth, row.first().size());
    // Written here and not by printTable(), which would align the values on the right.
    for (const QStringList& row : metas)
        out << (row[0].leftJustified(keyWidth) + QStringLiteral("  ") + row[1]).trimmed() << '\n';
    out << '\n';
    printTable(out, lengths, keyWidth);
}

namespace {

QJsonValue timeValue(const QDateTime& time)
{
    // A default QJsonValue is null, so a missing time is null in the JSON where the table says
    // "none".
    return time.isValid() ? QJsonValue(time.toString(Qt::ISODate)) : QJsonValue();
}

} // namespace

void CSurfaceSummary::printJson(QTextStream& out) const
{
    out << QJsonDocument(toJson()).toJson(QJsonDocument::Compact) << '\n';
}

QJsonObject CSurfaceSummary::toJson() const
{
    const auto lengthArray = [this](const QList<double>& lengths, bool byClass) {
        QJsonArray rows;
        const qsizetype named = lengths.size() - 1;
        for (qsizetype i = 0; i < lengths.size(); ++i) {
            // The same rule as in lengthRows(): length without a tag row is listed only when there
            // is some, while named slots appear even at 0.
            if (i == named && lengths[i] <= 0.0)
                continue;
            rows.append(
                QJsonObject{{QStringLiteral("name"), lengthKey(i, named, byClass)},
                            {QStringLiteral("km"), lengths[i] / 1000.0},
                            {QStringLiteral("share"), totalLength > 0.0 ? QJsonValue(100.0 * lengths[i] / totalLength) : QJsonValue()}});
        }
        return rows;
    };
    // The box holds longitude as x and latitude as y, so top(), the smaller y, is the southern
    // edge.
    QJsonObject object{
        {QStringLiteral("area"), box.isValid() ? QJsonValue(QJsonObject{{QStringLiteral("minLat"), box.top()},
                                                                        {QStringLiteral("minLon"), box.left()},
                                                                        {QStringLiteral("maxLat"), box.bottom()},
                                                                        {QStringLiteral("maxLon"), box.right()}})
                                               : QJsonValue()},
        {QStringLiteral("chunks"), chunks},
        {QStringLiteral("ways"), ways},
        {QStringLiteral("tagCombinations"), tagCombinations},
        {QStringLiteral("km"), totalLength / 1000.0},
        {QStringLiteral("surfaceClasses"), lengthArray(classLength, true)},
        {QStringLiteral("wayTypes"), lengthArray(wayTypeLength, false)},
    };
    if (databases > 0) {
        object.insert(QStringLiteral("databases"), databases);
        return object;
    }
    // The path goes in as it is, without CEchoedText, because JSON does its own escaping.
    if (!file.isEmpty())
        object.insert(QStringLiteral("file"), file);
    object.insert(QStringLiteral("region"), region);
    object.insert(QStringLiteral("source"), source);
    object.insert(QStringLiteral("osmTimestamp"), timeValue(osmTime));
    object.insert(QStringLiteral("built"), timeValue(builtTime));
    return object;
}
