/*
 * Adds up the lengths of a surface database's stored segments by surface class and by way type,
 * and prints them as aligned text below the metadata. collect has to succeed first: it fills the
 * texts, counts and sums that print only reads. A chunk finds its class and way type through its
 * tag. Lengths are kept in metres and become kilometres and percentages only when the rows are
 * built.
 */
#include "CSurfaceSummary.h"

#include "CSurfaceDb.h"
#include "CSurfaceDbTables.h"

#include <QCoreApplication>
#include <QTextStream>

using SurfaceDbFormat::kE7;

namespace {

// Serves the free functions here, with the same translation context that the class declares for
// its members.
QString tr(const char* text)
{
    return QCoreApplication::translate("CSurfaceSummary", text);
}

QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : tr("none");
}

// Columns padded to their widest cell; numbers (all columns but the first)
// are aligned on the right so that their digits line up.
void printTable(QTextStream& out, const QList<QStringList>& rows, qsizetype keyWidth)
{
    QList<qsizetype> widths{keyWidth};
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Rows may differ in length; a column gets its width entry from the first row that
            // reaches it.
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
        // Trimming turns a row with one empty cell, padded to the key width, into an empty line.
        // It also cuts blanks at the start, so a key cell cannot be indented.
        out << line.trimmed() << '\n';
    }
}

} // namespace

bool CSurfaceSummary::collect(CSurfaceDbTables& db)
{
    meta = db.metaData();
    region = meta.value(SurfaceDbFormat::metaKey(SurfaceDbFormat::eMetaName));
    source = meta.value(SurfaceDbFormat::metaKey(SurfaceDbFormat::eMetaSource));
    timestamp = timeText(db.osmTimestamp());
    built = timeText(db.created());
    area = CSurfaceDb::areaText(db.boundingBox());
    chunks = db.chunkCount();
    // A missing or non-numeric entry gives 0.
    ways = meta.value(SurfaceDbFormat::metaKey(SurfaceDbFormat::eMetaWays)).toLongLong();

    QHash<int, CSurface::tags_t> tags;
    if (!db.countTags(tagCombinations) || !db.readTags(tags)) {
        error = db.errorString();
        return false;
    }
    // Classifies each tag row once, so that the walk below needs just a lookup per chunk.
    QHash<int, CSurface::info_t> infoByTag;
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        infoByTag.insert(it.key(), CSurface::classify(it.value()));

    // The sums start at zero with the object and are added to without being cleared, so an object
    // serves for one collect.
    const bool ok = db.forEachChunk(nullptr, CSurfaceDbTables::eColumnsGeometry, [&](const CSurfaceDbTables::row_t& row) {
        double length = 0.0;
        // Starts at the second node: 5 nodes make 4 segments, and a chunk with fewer than two adds
        // nothing.
        for (int k = 1; k < row.nodeCount(); ++k) {
            length += CSurfaceDb::distance(row.lat(k - 1) / kE7, row.lon(k - 1) / kE7, row.lat(k) / kE7, row.lon(k) / kE7);
        }
        const auto info = infoByTag.constFind(row.tag);
        const bool known = info != infoByTag.cend();
        // The enum value is the slot, 0 to 3 for classes, and 4 takes unknown tags. The same
        // length goes into both lists and the total, so either list adds up to the total, apart
        // from rounding.
        classLength[known ? int(info->surfaceClass) : kClasses] += length;
        wayTypeLength[known ? int(info->waytype) : kWayTypes] += length;
        totalLength += length;
        return true;
    });
    if (!ok) {
        error = db.errorString();
        return false;
    }
    return true;
}

QList<QStringList> CSurfaceSummary::metaRows() const
{
    return {
        {tr("region"), region},
        {tr("source"), source},
        {tr("OSM timestamp"), timestamp},
        {tr("built"), built},
        {tr("area"), area},
        {tr("chunks"), QString::number(chunks)},
        {tr("ways"), QString::number(ways)},
        {tr("tag combinations"), QString::number(tagCombinations)},
    };
}

QList<QStringList> CSurfaceSummary::lengthRows(const QString& heading, const QList<double>& lengths, bool byClass) const
{
    const auto share = [this](double length) {
        // 250 m of 1000 m gives "25.0 %". When nothing was measured, the dash avoids a division by
        // zero.
        return totalLength > 0.0 ? QString::number(100.0 * length / totalLength, 'f', 1) + QStringLiteral(" %") : QStringLiteral("-");
    };
    QList<QStringList> rows{{heading, tr("length (km)"), tr("share")}};
    const qsizetype named = lengths.size() - 1;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        // The slot of chunks without a tag row only shows when it has length.
        if (i == named && lengths[i] <= 0.0)
            continue;
        const QString name = i == named ? tr("no data")
                             : byClass  ? CSurface::className(CSurface::class_e(i))
                                        : CSurface::wayTypeName(CSurface::waytype_e(i));
        // 12345.6 m becomes "12.346". Named slots are listed even when their length is zero.
        rows.append({name, QString::number(lengths[i] / 1000.0, 'f', 3), share(lengths[i])});
    }
    rows.append({tr("total"), QString::number(totalLength / 1000.0, 'f', 3), share(totalLength)});
    return rows;
}

void CSurfaceSummary::print(QTextStream& out) const
{
    // One key column for all three parts, so that they read as one table.
    const QList<QStringList> metas = metaRows();
    QList<QStringList> lengths = lengthRows(tr("surface class"), classLength, true);
    // A single empty cell, which prints as a blank line between the two parts.
    lengths.append(QStringList{QString()});
    lengths.append(lengthRows(tr("way type"), wayTypeLength, false));
    qsizetype keyWidth = 0;
    for (const QStringList& row : metas + lengths)
        keyWidth = qMax(keyWidth, row.first().size());
    // Written here and not through printTable, which would align the texts on the right and let a
    // long one widen the number columns.
    for (const QStringList& row : metas)
        out << (row[0].leftJustified(keyWidth) + QStringLiteral("  ") + row[1]).trimmed() << '\n';
    out << '\n';
    printTable(out, lengths, keyWidth);
}
