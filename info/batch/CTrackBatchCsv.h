#ifndef CTRACKBATCHCSV_H
#define CTRACKBATCHCSV_H

#include "CTrackBatchOutput.h"

class QIODevice;

// --csv of a batch: a header of the columns of CTrackBatchColumns and one
// row per track; null is an empty field, a text with a comma, a quote or a
// line break is quoted (RFC 4180).
class CTrackBatchCsv : public CTrackBatchOutput
{
public:
    explicit CTrackBatchCsv(QIODevice& device);

    bool add(const CTrackBatch::row_t& row) override;
    bool finish() override;

private:
    bool writeLine(const QStringList& fields);

    QIODevice& device;
    bool headerWritten = false;
    bool written = true;
};

#endif // CTRACKBATCHCSV_H
