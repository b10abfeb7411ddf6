/*
 * Turns a batch row or the batch totals into an ordered list of keys and JSON values. Both go
 * through appendLengths(), so their length columns have the same keys in the same order, and a
 * value that is missing becomes null instead of dropping its column.
 */
#include "CTrackBatchColumns.h"

#include <cmath>

using row_t = CTrackBatch::row_t;
using field_t = CTrackBatchColumns::field_t;

namespace {

const QString kShare = QStringLiteral("_share");

// The scale is a power of ten: 1234.56 at 10 becomes 12346 / 10, which is 1234.6.
double rounded(double value, double scale)
{
    return std::round(value * scale) / scale;
}

// The metres and the share of one key; null for a row without lengths.
void appendLength(QList<field_t>& fields, const QString& key, double metres, const row_t& row, bool profiled)
{
    // A length of 0 cannot be divided by, so the share is null then while the metres stay a
    // number. 1000 of 3000 metres give 0.3333.
    const QJsonValue share = profiled && row.length > 0.0 ? QJsonValue(rounded(metres / row.length, 1e4)) : QJsonValue();
    fields.append({key, profiled ? QJsonValue(rounded(metres, 10.0)) : QJsonValue()});
    fields.append({key + kShare, share});
}

void appendLengths(QList<field_t>& fields, const row_t& row, bool profiled)
{
    fields.append({QStringLiteral("length"), profiled ? QJsonValue(rounded(row.length, 10.0)) : QJsonValue()});
    // Counts through the enumerators, so they must be consecutive between the two named here.
    // value() answers 0 for a class the row has no entry for.
    for (int c = CSurface::eClassPaved; c <= CSurface::eClassUnknown; ++c) {
        const auto surfaceClass = CSurface::class_e(c);
        appendLength(fields, CSurface::classKey(surfaceClass), row.classes.value(surfaceClass), row, profiled);
    }
    for (int w = CSurface::eWayTypePath; w <= CSurface::eWayTypeOther; ++w) {
        const auto wayType = CSurface::waytype_e(w);
        appendLength(fields, CSurface::wayTypeKey(wayType), row.wayTypes.value(wayType), row, profiled);
    }
    appendLength(fields, QStringLiteral("no data"), row.noData, row, profiled);
}

} // namespace

QList<field_t> CTrackBatchColumns::fields(const row_t& row)
{
    const bool profiled = row.error.isEmpty();
    const bool matched = profiled && row.lookup == CSurfaceProfile::eLookupMatched;
    QList<field_t> fields{{QStringLiteral("file"), row.file}};
    appendLengths(fields, row, profiled);
    fields.append({QStringLiteral("lookup"), profiled ? QJsonValue(CSurfaceProfile::lookupKey(row.lookup)) : QJsonValue()});
    fields.append({QStringLiteral("travel"), matched ? QJsonValue(CSurfaceProfile::travelKey(row.travel)) : QJsonValue()});
    fields.append({QStringLiteral("gps_accuracy"), matched ? QJsonValue(rounded(row.gpsAccuracy, 100.0)) : QJsonValue()});
    fields.append({QStringLiteral("error"), profiled ? QJsonValue() : QJsonValue(row.error)});
    return fields;
}

QList<field_t> CTrackBatchColumns::totals(const CTrackBatch::totals_t& totals)
{
    QList<field_t> fields{{QStringLiteral("tracks"), qint64(totals.tracks)}, {QStringLiteral("failed"), qint64(totals.failed)}};
    // Passes true even when every track failed: the lengths are then 0 and the shares null.
    appendLengths(fields, totals.sum, true);
    return fields;
}

// QJsonObject sorts by key, so the column order is lost here.
QJsonObject CTrackBatchColumns::object(const QList<field_t>& fields)
{
    QJsonObject object;
    for (const field_t& field : fields)
        object.insert(field.first, field.second);
    return object;
}
