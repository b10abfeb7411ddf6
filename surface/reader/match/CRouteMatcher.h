#ifndef CROUTEMATCHER_H
#define CROUTEMATCHER_H

#include "CMatchModel.h"
#include "CSurface.h"
#include "CViterbiWindow.h"
#include "CWayNetwork.h"
#include "CWayRouter.h"
#include "GeoPoint.h"
#include "TravelModes.h"

#include <QList>
#include <QString>

class CSurfaceLookup;

// Puts a track on the ways it most likely follows, by the hidden Markov model
// of Newson and Krumm ("Hidden Markov Map Matching Through Noise and
// Sparseness", 2009), and tells each piece of the track the way it lies on.
//
// The track is observed at its points, thinned where they lie closer than
// kMinGap to the last one kept and filled in where a segment is longer than
// kSpacing (figures set in CRouteMatcher.cpp), so that a route planner's long
// straight segment is matched along its length. The states of an
// observation are the places of the network nearest to it along each
// stretch within the match radius (CWayNetwork::candidates) that the model
// (CMatchModel) keeps; the routes between them come from CWayRouter, and a
// window of Viterbi's algorithm (CViterbiWindow) fixes the likeliest path
// as soon as every path worth following agrees on it, so that memory
// follows that stretch, not the track.
//
// The match breaks where an observation has no state, or no route the model
// admits joins any of its states to the last ones, and starts again behind:
// the pieces between two observations take the ways of the route joining
// their fixed states, the pieces across a break are left unanswered.
class CRouteMatcher
{
public:
    // The pieces of a track the matcher answers, in order along it: where
    // each lies, and what it is told.
    class pieces_t
    {
    public:
        virtual ~pieces_t() = default;
        virtual qsizetype count() const = 0;
        // Metres along the track, at the piece's midpoint.
        virtual double distance(qsizetype piece) const = 0;
        virtual geo_point_t position(qsizetype piece) const = 0;
        virtual void answer(qsizetype piece, qint64 way, const CSurface::info_t& info) = 0;
    };

    // The ways of the travel mode within matchRadius metres of the track,
    // whose points stray from them by gpsAccuracy metres (sigma).
    CRouteMatcher(CSurfaceLookup& lookup, TravelModes::mode_e travel, double gpsAccuracy, double matchRadius);

    // Answers the pieces from first on, those of one polyline that starts
    // `start` metres along the track. False when a query failed, with the
    // lookup's error text.
    bool match(const geo_polyline_t& polyline, double start, pieces_t& pieces, qsizetype first);
    QString errorString() const { return error; }
    // How far the matcher looks for ways: the match radius, at most 2 km.
    double radius() const { return matchRadius; }

    // The metres from each observation on the matched path to its place on
    // the ways, in order along the track: the spread the GPS accuracy is
    // estimated from; of every polyline matched since keepDistances.
    void keepDistances() { keeping = true; }
    const QList<double>& matchedDistances() const { return matched; }
    // The distances along of the observations without a way within the
    // match radius, in order.
    const QList<double>& strayDistances() const { return strays; }

    // The most network the match held at once, in loaded chunks.
    qint64 peakChunks() const { return peak; }

private:
    struct observation_t
    {
        CMatchModel::observation_t at;
        double distance = 0.0; // metres along the track
        qint64 index = 0; // counts the observations of the whole track
    };

    struct state_t
    {
        CWayNetwork::position_t position;
        double distance = 0.0; // metres from the observation
    };

    bool observe(const observation_t& observation);
    bool findCandidates(const observation_t& observation);
    void keepLikely();
    void startRun(const observation_t& observation);
    bool extend(const observation_t& observation);
    void finishRun();
    void answerBetween(const observation_t& from, const state_t& a, const observation_t& to, const state_t& b);

    CMatchModel model;
    double matchRadius = 0.0;
    CWayNetwork network;
    CWayRouter router;
    CViterbiWindow<observation_t, state_t> window;
    QList<CWayNetwork::candidate_t> found;
    QList<CWayNetwork::position_t> targets;
    QList<double> metres;
    QList<double> limits; // of extend, per target
    QList<CWayRouter::span_t> spans;
    bool keeping = false;
    QList<double> matched;
    QList<double> strays;
    pieces_t* pieces = nullptr;
    qsizetype next = 0; // the first piece not answered yet
    qint32 lastEdge = -1; // where the fixed path arrived last
    qint64 observed = 0;
    qint64 peak = 0;
    QString error;
};

#endif // CROUTEMATCHER_H
