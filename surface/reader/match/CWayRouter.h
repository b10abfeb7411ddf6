#ifndef CWAYROUTER_H
#define CWAYROUTER_H

#include "CWayNetwork.h"

#include <QList>

#include <utility>
#include <vector>

// Shortest routes on the loaded part of a way network, which has no one-way
// streets: every edge runs both ways. A search is bounded by a length, ends
// as soon as no target can come nearer, and reuses its storage from one
// search to the next.
class CWayRouter
{
public:
    // A stretch of one edge, as offsets from its vertex a: from > to where
    // the route runs from b towards a.
    struct span_t
    {
        qint32 edge = -1;
        double from = 0.0;
        double to = 0.0;
    };

    explicit CWayRouter(const CWayNetwork& network);

    // The length of the shortest route from `from` to each target, or
    // infinity where every route is longer than that target's limit in
    // metres. The search ends as soon as no target can come nearer within
    // its own limit, so that targets already reached well enough by other
    // routes cost nothing; a limit below 0 leaves its target out.
    void distances(const CWayNetwork::position_t& from, const QList<CWayNetwork::position_t>& targets, const QList<double>& limits,
                   QList<double>& metres);
    // The shortest route from `from` to `to` in order, its spans of no length
    // left out unless it has no length at all. False when every route is
    // longer than limit metres.
    bool route(const CWayNetwork::position_t& from, const CWayNetwork::position_t& to, double limit, QList<span_t>& spans);

private:
    // A vertex at an end of a target's edge, and how far the target lies
    // from it along the edge.
    struct end_t
    {
        qint32 target = 0;
        double metres = 0.0;
        qint32 next = -1; // the next end at the same vertex
    };

    void search(const CWayNetwork::position_t& from, const QList<CWayNetwork::position_t>& targets, const QList<double>& limits);
    void addEnd(qint32 vertex, qint32 target, double metres);
    void reach(qint32 vertex, double metres, qint32 arrivedBy);
    double doneFrom() const;

    const CWayNetwork& network;
    // Per vertex id, valid where reached (firstEnd) equals the search's
    // stamp.
    std::vector<double> dist;
    std::vector<qint32> arrival; // the half-edge that reached the vertex, -1 at a start
    std::vector<quint32> reached;
    std::vector<qint32> firstEnd;
    std::vector<quint32> hasEnds;
    std::vector<end_t> ends;
    // Per target of the search.
    std::vector<double> best;
    std::vector<double> bound; // the target's limit
    std::vector<double> past; // the least distance beyond it
    std::vector<qint32> via; // the vertex the best route enters the target's edge by, -1 from the start's edge
    std::vector<std::pair<double, qint32>> heap;
    quint32 stamp = 0;
};

#endif // CWAYROUTER_H
