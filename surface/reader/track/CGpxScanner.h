#ifndef CGPXSCANNER_H
#define CGPXSCANNER_H

#include "CGpxTrack.h"

#include <QByteArray>

// GPX as devices and planners write it, read straight from its UTF-8 bytes:
// a scanner that knows a plain subset of XML, checks that it is well-formed
// and gives what QXmlStreamReader would give. It declines (false) whatever
// lies outside the subset, and every fault: a document type, CDATA, an
// encoding other than UTF-8, a namespace declared below the root, numbers
// not written as plain decimals, a name that holds markup, a file without
// points. CGpxTrack then reads the file with QXmlStreamReader, which also
// gives the error.
class CGpxScanner
{
public:
    static bool scan(const QByteArray& data, CGpxTrack::gpx_t& gpx);
};

#endif // CGPXSCANNER_H
