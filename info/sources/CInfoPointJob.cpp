/*
 * Looks a point up twice, in its grid cell and by its nearest way, and prints both answers. read()
 * opens the source, asks both lookups and keeps the results in answers; report() formats them
 * without going back to the database, so read() must have succeeded first. An answer without data
 * stays in the list with an empty info, while a failed query makes read() return false.
 */
#include "CInfoPointJob.h"

#include "CInfoSource.h"
#include "CSurfaceInfo.h"
#include "CSurfaceLookup.h"
#include "CSurfaceSummary.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

QString colourText(CSurface::class_e surfaceClass)
{
    return CSurface::classColor(surfaceClass).name(QColor::HexRgb).toUpper();
}

// Keeps the classification of an answer and drops the rest; an empty answer stays empty, which the
// printers show as not found.
std::optional<CSurface::info_t> infoOf(const std::optional<CSurfaceLookup::answer_t>& answer)
{
    return answer ? std::optional(answer->info) : std::nullopt;
}

} // namespace

CInfoPointJob::CInfoPointJob(const SurfaceInfo::options_t& options)
    : options(options)
{}

bool CInfoPointJob::read(CInfoSource& source)
{
    if (!source.open()) {
        error = source.errorString();
        return false;
    }
    CSurfaceLookup& lookup = source.lookup();
    // A query that fails is an error: its answer is no "no data".
    std::optional<CSurfaceLookup::answer_t> cell, nearest;
    // The nearest way is not asked for when the cell query fails, so lookupError() speaks of the
    // query that failed.
    if (!lookup.cellAnswer(options.lat, options.lon, cell) || !lookup.nearestAnswer(options.lat, options.lon, options.radius, nearest)) {
        error = source.lookupError();
        return false;
    }
    // Each entry pairs a fixed key, the same in every language for the JSON, with a translated
    // title for the table.
    answers = {
        {QStringLiteral("cell"), CSurfaceInfo::tr("cell"), infoOf(cell)},
        {QStringLiteral("nearest"), CSurfaceInfo::tr("nearest within %1 m").arg(CSurfaceSummary::numberText(options.radius)),
         infoOf(nearest)},
    };
    return true;
}

void CInfoPointJob::report(QTextStream& out, QTextStream& err) const
{
    Q_UNUSED(err);
    if (options.json)
        printJson(out);
    else
        printTable(out);
}

void CInfoPointJob::printJson(QTextStream& out) const
{
    for (const answer_t& answer : answers) {
        QJsonObject object{{QStringLiteral("lookup"), answer.lookup},
                           {QStringLiteral("lat"), options.lat},
                           {QStringLiteral("lon"), options.lon},
                           {QStringLiteral("found"), answer.info.has_value()}};
        // The cell lookup takes no radius, so its object has none.
        if (answer.lookup == QLatin1String("nearest"))
            object.insert(QStringLiteral("radius"), options.radius);
        if (answer.info) {
            object.insert(QStringLiteral("label"), CSurface::labelKey(answer.info->label));
            object.insert(QStringLiteral("class"), CSurface::classKey(answer.info->surfaceClass));
            object.insert(QStringLiteral("waytype"), CSurface::wayTypeKey(answer.info->waytype));
            object.insert(QStringLiteral("color"), colourText(answer.info->surfaceClass));
        }
        out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
    }
}

void CInfoPointJob::printTable(QTextStream& out) const
{
    QList<QStringList> rows{{CSurfaceInfo::tr("lookup"), CSurfaceInfo::tr("label"), CSurfaceInfo::tr("class"), CSurfaceInfo::tr("way type"),
                             CSurfaceInfo::tr("colour")}};
    for (const answer_t& answer : answers) {
        if (answer.info) {
            rows.append({answer.title, CSurface::labelName(answer.info->label), CSurface::className(answer.info->surfaceClass),
                         CSurface::wayTypeName(answer.info->waytype), colourText(answer.info->surfaceClass)});
        } else {
            rows.append({answer.title, CSurfaceInfo::tr("no data")});
        }
    }
    // One width per heading. A row without data has two cells, so the loops run to each row's own
    // size, not to 5.
    QList<qsizetype> widths(5, 0);
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = qMax(widths[c], row[c].size());
    }
    for (const QStringList& row : rows) {
        QString line;
        // Two spaces part the columns: where the longest cell has 7 characters, each is padded to
        // 9. The trim below drops the padding after the last cell.
        for (qsizetype c = 0; c < row.size(); ++c)
            line += row[c].leftJustified(widths[c] + 2);
        out << line.trimmed() << '\n';
    }
}
