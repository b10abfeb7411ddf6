/*
 * Builds the whole document in memory before writing it, so it needs all rows and the totals at
 * once, unlike an output that takes row by row.
 */
#include "CTrackBatchJson.h"

#include "CTrackBatchColumns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

void CTrackBatchJson::print(QTextStream& out, const QList<CTrackBatch::row_t>& rows, const CTrackBatch::totals_t& totals)
{
    QJsonArray tracks;
    for (const CTrackBatch::row_t& row : rows)
        tracks.append(CTrackBatchColumns::object(CTrackBatchColumns::fields(row)));
    const QJsonObject object{{QStringLiteral("tracks"), tracks},
                             {QStringLiteral("totals"), CTrackBatchColumns::object(CTrackBatchColumns::totals(totals))}};
    out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
}
