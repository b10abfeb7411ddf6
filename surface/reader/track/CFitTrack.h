#ifndef CFITTRACK_H
#define CFITTRACK_H

#include "CTrackFormat.h"

#include <QtGlobal>

// Garmin's FIT files, activities and courses alike, decoded after the
// published FIT protocol: the positions of the record messages (global
// message 20, fields position_lat and position_long in semicircles) with
// their timestamp (seconds since 1989-12-31T00:00:00Z, also from compressed
// timestamp headers) and their enhanced_altitude or altitude make the
// lines, records without a valid position are left out. Each file of a
// chain is a line of its own, and so is each session of a file (a session
// message ends the records before it); the name is that of the first course
// message. Every other message, field and developer field is skipped by its
// size. The header's and the file's CRCs are checked where they are set
// (not zero). Errors give the byte offset in the file of the fault
// ("FILE: at byte N: ...").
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
