#ifndef CTRACKBATCHJSON_H
#define CTRACKBATCHJSON_H

#include "CTrackBatch.h"

#include <QList>

class QTextStream;

// --json of a batch on standard output: one JSON object on one line, whose
// "tracks" hold an object per track with the columns of CTrackBatchColumns,
// in the order of the files, and whose "totals" sum them up.
class CTrackBatchJson
{
public:
    CTrackBatchJson() = delete;

    static void print(QTextStream& out, const QList<CTrackBatch::row_t>& rows, const CTrackBatch::totals_t& totals);
};

#endif // CTRACKBATCHJSON_H
