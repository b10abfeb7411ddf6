#ifndef CROUTEMATCHER_H
#define CROUTEMATCHER_H

#include "CSurfaceProfile.h"
#include "CWayNetwork.h"
#include "CWayRouter.h"

#include <QList>
#include <QString>

class CSurfaceLookup;

// Puts a track on the ways it most likely follows, by the hidden Markov model
// of Newson and Krumm ("Hidden Markov Map Matching Through Noise and
// Sparseness", 2009), and gives each piece of a profile the answer of the way
// it lies on.
//
// The figures named here are set in CRouteMatcher.cpp. The track is observed
// at its points, thinned where they lie closer than kMinGap to the last one
// kept and filled in where a segment is longer than kSpacing, so that a route
// planner's long straight segment is matched along its length. The states of
// an observation are the places of the network nearest to it along each
// stretch within the match radius (CWayNetwork::candidates). A state's
// emission falls as a Gaussian of its distance with the GPS accuracy as
// sigma; a transition falls exponentially with the difference between the
// route distance of the two places and the straight distance of the two
// observations, with scale kBeta. Viterbi's algorithm finds the most likely
// sequence of states; the part of it on which every surviving path agrees is
// fixed as soon as they agree, so that memory follows that stretch, not the
// track.
//
// The match breaks where an observation has no state, or no route at most
// kDetour longer than the straight line joins any of its states to the last
// ones, and starts again behind: the pieces between two observations take
// the ways of the route joining their fixed states, the pieces across a
// break keep no data.
class CRouteMatcher
{
public:
    // The ways of the travel mode within matchRadius metres of the track,
    // whose points stray from them by gpsAccuracy metres (sigma).
    CRouteMatcher(CSurfaceLookup& lookup, CSurfaceProfile::travel_e travel, double gpsAccuracy, double matchRadius);

    // Answers the samples from first on, the pieces of one polyline that
    // starts `start` metres along the profile. False when a query failed,
    // with the lookup's error text.
    bool match(const CSurfaceProfile::polyline_t& polyline, double start, QList<CSurfaceProfile::sample_t>& samples, qsizetype first);
    QString errorString() const { return error; }

    // The metres from each observation on the matched path to its place on
    // the ways, in no particular order: the spread the GPS accuracy is
    // estimated from; of every polyline matched.
    const QList<double>& matchedDistances() const { return matched; }
    // The distances along of the observations without a way within the
    // match radius, in order.
    const QList<double>& strayDistances() const { return strays; }

    // The most network the match held at once, in loaded chunks.
    qint64 peakChunks() const { return peak; }

private:
    struct observation_t
    {
        double lat = 0.0;
        double lon = 0.0;
        double distance = 0.0; // metres along the profile
        double time = 0.0; // seconds, NaN where the track has none
        qint64 index = 0; // counts the observations of the whole profile
    };

    struct state_t
    {
        CWayNetwork::position_t position;
        double distance = 0.0; // metres from the observation
        double score = 0.0; // log-likelihood of the best path ending here
        qint32 back = -1; // the state of the step before on that path
    };

    struct step_t
    {
        observation_t observation;
        qsizetype first = 0; // in states
        qsizetype count = 0;
    };

    bool observe(const observation_t& observation);
    void keepLikely();
    void startRun(const observation_t& observation);
    bool extend(const observation_t& observation);
    void fixAgreed();
    void finishRun();
    void fixUpTo(qsizetype step, qint32 state);
    void answerBetween(const step_t& from, const state_t& a, const step_t& to, const state_t& b);
    double emission(double metres) const;
    double routeLimit(const observation_t& a, const observation_t& b) const;
    qint32 bestState(const step_t& step) const;

    double gpsAccuracy = 0.0;
    double matchRadius = 0.0;
    double maxSpeed = 0.0; // metres per second the travel mode may reach
    CWayNetwork network;
    CWayRouter router;
    QList<step_t> steps; // from the last fixed step on
    QList<state_t> states;
    QList<CWayNetwork::candidate_t> found;
    QList<CWayNetwork::position_t> targets;
    QList<double> metres;
    QList<double> limits; // of extend, per target
    QList<double> emissions; // of extend, per target
    QList<qint32> order; // of extend, the states tried
    QList<CWayRouter::span_t> spans;
    QList<qint32> alive; // of fixAgreed
    QList<qint32> chain; // of fixUpTo
    QList<double> matched;
    QList<double> strays;
    QList<CSurfaceProfile::sample_t>* samples = nullptr;
    qsizetype next = 0; // the first sample not answered yet
    qint32 lastEdge = -1; // where the fixed path arrived last
    qint64 observed = 0;
    qint64 peak = 0;
    QString error;
};

#endif // CROUTEMATCHER_H
