#ifndef CFITTRACK_H
#define CFITTRACK_H

#include "CTrackFormat.h"

#include <QtGlobal>

// Garmin's FIT files, activities and courses alike, decoded after the
// published FIT protocol: the positions of the record messages (global
// message 20, fields position_lat and position_long in semicircles) make one
// line per file, records without a valid position are left out; the name is
// that of the first course message. Every other message, field and
// developer field is skipped by its size. The header's
// and the file's CRCs are checked where they are set (not zero); chained
// files are read one after another. Errors give the byte offset in the
// file of the fault ("FILE: at byte N: ...").
class CFitTrack
{
public:
    // A file whose header says ".FIT".
    static bool recognise(const QByteArray& data);
    static bool parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track);

    // The CRC-16 the protocol uses, over bytes from a starting value.
    static quint16 crc(const char* data, qsizetype size, quint16 crc = 0);
};

#endif // CFITTRACK_H
