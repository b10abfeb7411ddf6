#ifndef CSURFACELOOKUP_H
#define CSURFACELOOKUP_H

#include "CSurface.h"
#include "GeoPoint.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What answers the questions a route profile asks: one surface database, or
// several read as one. A profile, and a matcher that follows the ways of a
// route, need nothing else of either.
//
// The answering operations report a failed query as false with an error
// text, so that "no answer here" and "the file could not be read" stay
// apart; the conveniences lookupCell and lookupNearest give the answer alone.
// An implementation belongs to one thread at a time; no operation throws.
class CSurfaceLookup
{
public:
    // A classification and the OSM way that gave it: for a cell, the way of
    // the first chunk that voted for the winner; for the nearest way, the way
    // of the nearest segment.
    struct answer_t
    {
        CSurface::info_t info;
        qint64 way = 0;
    };

    // One chunk of a way as a lookup reads it, with what it takes to join
    // chunks into a way network: chunks of one way follow each other in
    // `order` and share their end nodes; ways meet where they share a node
    // position.
    struct wayChunk_t
    {
        qint64 way = 0; // OSM way id
        qint64 order = 0; // ascending along the way
        std::optional<CSurface::info_t> info; // empty when the chunk's tag has no row
        QString highway; // the raw value, which tells more than the way type
        QList<qint32> nodes; // latitude and longitude pairs in units of 1e-7 degree
        // Which database of several read as one holds the chunk, counted
        // from 0; together with order it names the chunk. 0 for a single one.
        int source = 0;
    };

    virtual ~CSurfaceLookup() = default;

    virtual bool isValid() const = 0;
    virtual QString errorString() const = 0;

    // The classification that wins the votes of the point's grid cell.
    // False when a query failed; otherwise answer is set, or empty for a cell
    // without votes.
    virtual bool cellAnswer(double lat, double lon, std::optional<answer_t>& answer) = 0;
    // The classification of the way nearest to the point within radius
    // metres. False when a query failed; otherwise answer is set, or empty
    // when nothing lies within the radius.
    virtual bool nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer) = 0;
    // The nearest answers of many points, one for each in their order, each
    // the one nearestAnswer gives; points close together may share a query.
    // False when a query failed, with the answers then incomplete. This one
    // asks nearestAnswer point by point.
    virtual bool nearestAnswers(const QList<geo_point_t>& points, double radius, QList<std::optional<answer_t>>& answers);
    // Every chunk whose box meets the closed rectangle (degrees), each chunk
    // of a way once, by ascending way id and then along the way. False with
    // an error text and an empty list when a query failed.
    virtual bool wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks) = 0;

    // The answers alone: empty also when a query failed.
    std::optional<CSurface::info_t> lookupCell(double lat, double lon);
    std::optional<CSurface::info_t> lookupNearest(double lat, double lon, double radius);

protected:
    CSurfaceLookup() = default;
    CSurfaceLookup(const CSurfaceLookup&) = default;
    CSurfaceLookup& operator=(const CSurfaceLookup&) = default;
};

#endif // CSURFACELOOKUP_H
