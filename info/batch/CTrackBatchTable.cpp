/*
 * Builds the complete table as lists of cells before printing it. shareColumns() first derives the
 * columns from the totals, then line() fills them for each track read and for the totals row
 * alike, so that shares stay under their headings. answeredBy() adds the last three cells of a
 * track. Failed rows are passed over in the table and listed below it by their errors.
 */
#include "CTrackBatchTable.h"

#include "CEchoedText.h"
#include "CSurfaceSummary.h"
#include "CSurfaceTrackReport.h"

#include <QStringList>

#include <QTextStream>
#include <functional>

using row_t = CTrackBatch::row_t;

namespace {

// One column of shares: its heading and the metres of a row it shows.
struct column_t
{
    QString heading;
    // Called with a track's row or with the sum of all, which has the same type.
    std::function<double(const row_t&)> metres;
};

QString share(double metres, double length)
{
    // 250 m of 1000 m gives "25.0 %"; a row of no length gets a dash instead of a division by
    // zero.
    return length > 0.0 ? QString::number(100.0 * metres / length, 'f', 1) + QStringLiteral(" %") : QStringLiteral("-");
}

// The classes and way types that some track has, in their order, and no data.
QList<column_t> shareColumns(const CTrackBatch::totals_t& totals)
{
    QList<column_t> columns;
    for (auto it = totals.sum.classes.cbegin(); it != totals.sum.classes.cend(); ++it) {
        const CSurface::class_e key = it.key();
        // The key is captured by value because the function outlives this loop. A track without
        // the class yields 0 from value() and so shows "0.0 %".
        columns.append({CSurface::className(key), [key](const row_t& row) { return row.classes.value(key); }});
    }
    for (auto it = totals.sum.wayTypes.cbegin(); it != totals.sum.wayTypes.cend(); ++it) {
        const CSurface::waytype_e key = it.key();
        columns.append({CSurface::wayTypeName(key), [key](const row_t& row) { return row.wayTypes.value(key); }});
    }
    columns.append({CSurfaceTrackReport::tr("no data"), [](const row_t& row) { return row.noData; }});
    return columns;
}

QStringList line(const QString& first, const row_t& row, const QList<column_t>& columns)
{
    QStringList cells{first, QString::number(row.length / 1000.0, 'f', 3)};
    for (const column_t& column : columns)
        cells.append(share(column.metres(row), row.length));
    return cells;
}

QStringList answeredBy(const row_t& row)
{
    // Travel and accuracy are shown only for a matched lookup; others get dashes, which keep the
    // number of cells the same.
    const bool matched = row.lookup == CSurfaceProfile::eLookupMatched;
    const QString none = QStringLiteral("-");
    return {CSurfaceProfile::lookupName(row.lookup), matched ? CSurfaceProfile::travelName(row.travel) : none,
            matched ? QString::number(row.gpsAccuracy, 'f', 1) : none};
}

} // namespace

void CTrackBatchTable::print(QTextStream& out, const QList<row_t>& rows, const CTrackBatch::totals_t& totals)
{
    const QList<column_t> columns = shareColumns(totals);
    QStringList heading{CSurfaceTrackReport::tr("track"), CSurfaceTrackReport::tr("length (km)")};
    for (const column_t& column : columns)
        heading.append(column.heading);
    heading << tr("lookup") << tr("travel") << tr("GPS accuracy (m)");
    QList<QStringList> table{heading};
    for (const row_t& row : rows) {
        if (row.error.isEmpty())
            table.append(line(CEchoedText::of(row.file), row, columns) + answeredBy(row));
    }
    // This row ends after the shares, three cells short of the heading, as lookup, travel and
    // accuracy are told per track.
    table.append(line(tr("total of %1 read").arg(totals.tracks - totals.failed), totals.sum, columns));
    CSurfaceSummary::printTable(out, table);
    if (totals.failed == 0)
        return;
    out << '\n' << tr("not read: %1").arg(totals.failed) << '\n';
    for (const row_t& row : rows) {
        if (!row.error.isEmpty())
            out << CEchoedText::line(row.error) << '\n';
    }
}
