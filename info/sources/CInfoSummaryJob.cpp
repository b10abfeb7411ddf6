/*
 * Sums up the databases of a run: a single file by itself, or several files each by itself and
 * then as a whole. read() fills summaries, one per file in the source's order, and for several
 * files also total; report() tells the two cases apart by whether total holds a value.
 */
#include "CInfoSummaryJob.h"

#include "CEchoedText.h"
#include "CInfoSource.h"
#include "CSurfaceDbSetTables.h"
#include "CSurfaceInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

CInfoSummaryJob::CInfoSummaryJob(const SurfaceInfo::options_t& options)
    : options(options)
{}

bool CInfoSummaryJob::read(CInfoSource& source)
{
    if (!source.open()) {
        error = source.errorString();
        return false;
    }
    if (source.count() > 1)
        return readSet(source);
    summaries = {CSurfaceSummary()};
    if (!summaries[0].collect(source.database(0))) {
        error = CSurfaceInfo::tr("%1: %2").arg(CEchoedText::of(source.database(0).filePath()), summaries[0].errorString());
        return false;
    }
    return true;
}

// One walk over all files side by side gives each file's lengths and those
// of the whole, so that no chunk is read twice.
bool CInfoSummaryJob::readSet(CInfoSource& source)
{
    summaries = QList<CSurfaceSummary>(source.count());
    for (int f = 0; f < source.count(); ++f) {
        CSurfaceDbTables& db = source.database(f);
        summaries[f].setFile(db.filePath());
        if (!summaries[f].readHeader(db)) {
            error = CSurfaceInfo::tr("%1: %2").arg(CEchoedText::of(db.filePath()), summaries[f].errorString());
            return false;
        }
    }
    // Called for its reading of the tags, which comes before the walk; the rows come through
    // setTables(), which is not null here as there is more than one file.
    if (!source.chunks()) {
        error = source.errorString();
        return false;
    }
    CSurfaceDbSetTables& tables = *source.setTables();
    total.emplace();
    qint64 chunks = 0;
    qint64 ways = 0;
    qint64 lastWay = 0;
    const bool ok = tables.forEachFileRow(nullptr, [&](int file, const CChunkRows::row_t& row, bool counted) {
        const double length = CSurfaceSummary::lengthOf(row);
        const CSurface::info_t* info = summaries[file].infoOf(row.tag);
        summaries[file].addLength(length, info);
        // A row that is not counted still adds to its own file's lengths, so these may sum to more
        // than the total.
        if (counted) {
            total->addLength(length, info);
            // A way counts where its id differs from that of the counted row before, which relies
            // on its chunks coming one after another: rows of ways 7, 7, 9 give 2. The test of
            // chunks lets the first row count even when its way is 0.
            ways += chunks == 0 || row.way != lastWay;
            lastWay = row.way;
            ++chunks;
        }
        return true;
    });
    if (!ok) {
        error = tables.errorString();
        return false;
    }
    total->setTotals(source.count(), source.boundingBox(), chunks, ways, tables.tagCombinations());
    return true;
}

void CInfoSummaryJob::report(QTextStream& out, QTextStream& err) const
{
    Q_UNUSED(err);
    if (!total) {
        if (options.json)
            summaries[0].printJson(out);
        else
            summaries[0].print(out);
        return;
    }
    if (options.json) {
        // Several files make one JSON object on one line, with the total beside them.
        QJsonArray databases;
        for (const CSurfaceSummary& summary : summaries)
            databases.append(summary.toJson());
        const QJsonObject object{{QStringLiteral("databases"), databases}, {QStringLiteral("total"), total->toJson()}};
        out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
        return;
    }
    for (const CSurfaceSummary& summary : summaries) {
        summary.print(out);
        out << '\n';
    }
    total->print(out);
}
