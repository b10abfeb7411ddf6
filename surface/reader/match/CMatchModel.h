#ifndef CMATCHMODEL_H
#define CMATCHMODEL_H

#include "TravelModes.h"

#include <cmath>

// The hidden Markov model of Newson and Krumm ("Hidden Markov Map Matching
// Through Noise and Sparseness", 2009) with the bounds that follow from it,
// in one place: scores are natural logs of likelihoods, up to a constant.
//
// A state's emission falls as a Gaussian of its distance from the
// observation, with the GPS accuracy as sigma; a transition falls
// exponentially with the difference between the route distance of two
// places and the straight distance of their observations, with scale kBeta.
// A route longer than kDetour beyond the straight line, or than the travel
// mode could have gone in the time between two timed observations (plus
// kDetour, for the noise of their places), is no transition.
class CMatchModel
{
public:
    // An observation as the model sees it.
    struct observation_t
    {
        double lat = 0.0;
        double lon = 0.0;
        double time = 0.0; // seconds, NaN where the track has none
    };

    // The figures below were chosen on bench/profile_accuracy; the results
    // there change by tenths of a percent across a wide range around them.
    // The scale of the transitions in metres: how much longer or shorter
    // than the straight line a route between two observations may be
    // before it loses against one that matches it.
    static constexpr double kBeta = 3.0;
    // Metres a route may run beyond the straight line and still be a
    // transition.
    static constexpr double kDetour = 50.0;
    // Paths this much less likely than the best of their step are not
    // followed.
    static constexpr double kBeam = 25.0;
    // Places whose distance alone makes them this much less likely than the
    // nearest one are no states.
    static constexpr double kCandidateBeam = 12.0;

    CMatchModel(double gpsAccuracy, TravelModes::mode_e travel);

    double emission(double metres) const
    {
        const double z = metres / sigma;
        return -0.5 * z * z;
    }
    double transition(double routeMetres, double straightMetres) const { return -std::abs(routeMetres - straightMetres) / kBeta; }

    // The straight distance of two observations in metres.
    static double straight(const observation_t& a, const observation_t& b);
    // The longest route from a to b that is a transition.
    double routeLimit(const observation_t& a, const observation_t& b) const;
    // The longest route that can still matter from a state of score `from`
    // to a target whose best path so far scores `to`, of that emission,
    // while the best of the step scores `leader`: negative when none can.
    double routeSpare(double from, double to, double emission, double leader, double straightMetres, double limit) const;
    // Square metres beyond the nearest place's square distance within which
    // a place can be a state.
    double candidateSpread() const { return 2.0 * kCandidateBeam * sigma * sigma; }
    // Whether a place at that distance can be a state beside the nearest.
    bool isCandidate(double metres, double nearestMetres) const { return emission(metres) >= emission(nearestMetres) - kCandidateBeam; }

private:
    double sigma = 0.0;
    double maxSpeed = 0.0; // metres per second
};

#endif // CMATCHMODEL_H
