#ifndef CTRACKBATCHOUTPUT_H
#define CTRACKBATCHOUTPUT_H

#include "CTrackBatch.h"

// A file a batch writes as its rows come, so that the lines of a track are
// written out and let go before the next: each row in turn, then the end.
class CTrackBatchOutput
{
public:
    virtual ~CTrackBatchOutput() = default;

    // False once a write has failed; the device tells why.
    virtual bool add(const CTrackBatch::row_t& row) = 0;
    virtual bool finish() = 0;
};

#endif // CTRACKBATCHOUTPUT_H
