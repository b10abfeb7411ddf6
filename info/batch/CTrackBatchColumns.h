#ifndef CTRACKBATCHCOLUMNS_H
#define CTRACKBATCHCOLUMNS_H

#include "CTrackBatch.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// The columns of a batch's machine outputs, the same for every track so that
// files of several runs line up: "file"; "length" (metres); the metres of
// each surface class and then of each way type, named by their English keys
// ("paved", "busy road"), each followed by its share of the length from 0
// to 1 ("paved_share"); "no data" and "no data_share"; the "lookup", the
// "travel" mode and the "gps_accuracy" (metres) that answered, the last two
// for the matched lookup alone, as given or as found from the track; and
// "error". Metres are rounded to a tenth as in the report of one track, the
// GPS accuracy to a hundredth, shares to four places. A track that could
// not be read has its file and its error, and null for the rest; a track
// that did has null for its error, and for its shares when its length is 0.
class CTrackBatchColumns
{
public:
    using field_t = QPair<QString, QJsonValue>;

    CTrackBatchColumns() = delete;

    static QList<field_t> fields(const CTrackBatch::row_t& row);
    // The lengths and shares of every track profiled, with "tracks" and
    // "failed" before them.
    static QList<field_t> totals(const CTrackBatch::totals_t& totals);
    static QJsonObject object(const QList<field_t>& fields);
};

#endif // CTRACKBATCHCOLUMNS_H
