#ifndef CTRACKBATCHTABLE_H
#define CTRACKBATCHTABLE_H

#include "CTrackBatch.h"

#include <QCoreApplication>
#include <QList>

class QTextStream;

// The table of a batch on standard output, for a person to read: one line
// per track read, its length and the share of each surface class and way
// type (of those some track has; the machine outputs keep every one), no
// data, and what answered; a line of the totals; then the tracks that could
// not be read, each with its error.
class CTrackBatchTable
{
    Q_DECLARE_TR_FUNCTIONS(CTrackBatchTable)

public:
    CTrackBatchTable() = delete;

    static void print(QTextStream& out, const QList<CTrackBatch::row_t>& rows, const CTrackBatch::totals_t& totals);
};

#endif // CTRACKBATCHTABLE_H
