#ifndef CVITERBIWINDOW_H
#define CVITERBIWINDOW_H

#include <QList>

#include <algorithm>
#include <limits>
#include <optional>

// Viterbi's algorithm over a run of steps, each with its states, kept only
// from the last step on which every path worth following agrees: the path up
// to there is fixed and handed out, so that memory follows the stretch the
// paths still disagree on, not the run. It knows scores (natural logs of
// likelihoods) and which state of the step before each one's best path came
// from; what a step and a state stand for (S and T) it only carries.
//
// A step is built by beginStep, add for each state, offer for each
// transition from a state of the step before, and endStep. Paths more than
// beam below the best of their step are not followed; a run that has not
// agreed for maxSteps steps is cut at its best path.
template <typename S, typename T>
class CViterbiWindow
{
public:
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();

    CViterbiWindow(double beam, qsizetype maxSteps)
        : beam(beam)
        , maxSteps(maxSteps)
    {}

    bool isEmpty() const { return steps.isEmpty(); }
    // The first step kept, the last one fixed; the step built last, or
    // being built.
    const S& firstStep() const { return steps.first().value; }
    const S& lastStep() const { return steps.last().value; }

    // Starts a step after the last, or the first of a run.
    void beginStep(const S& value)
    {
        steps.append({value, states.size(), 0});
        pendingLeader = -kInfinity;
    }
    // A state of the step begun, with its emission's score. The first step
    // of a run starts with it; later ones with no path until offered one.
    void add(const T& value, double emission)
    {
        const bool first = steps.size() == 1;
        states.append({value, first ? emission : -kInfinity, emission, -1});
        ++steps.last().count;
    }

    // The states of the step before the one begun that are worth following,
    // likeliest first (of equal scores the one listed first).
    const QList<qint32>& order()
    {
        const step_t& previous = steps[steps.size() - 2];
        const double floor = states[previous.first + best(previous)].score - beam;
        tried.clear();
        for (qsizetype i = 0; i < previous.count; ++i) {
            if (states[previous.first + i].score >= floor)
                tried.append(qint32(i));
        }
        std::sort(tried.begin(), tried.end(), [&](qint32 a, qint32 b) {
            const double sa = states[previous.first + a].score;
            const double sb = states[previous.first + b].score;
            return sa > sb || (sa == sb && a < b);
        });
        return tried;
    }
    // The score of a state of the step before, and the best path to a state
    // of the step begun so far (without its emission; -infinity if none).
    double fromScore(qint32 from) const { return states[steps[steps.size() - 2].first + from].score; }
    const T& fromValue(qint32 from) const { return states[steps[steps.size() - 2].first + from].value; }
    double toScore(qint32 to) const { return states[steps.last().first + to].score; }
    double emission(qint32 to) const { return states[steps.last().first + to].emission; }
    // The best score of the step begun so far, its emission included.
    double leader() const { return pendingLeader; }

    // A path to `to` of the step begun from `from` of the step before, of
    // that score (the emission of `to` left out). Of equal scores the state
    // listed first wins, whatever the order of the offers.
    void offer(qint32 from, qint32 to, double score)
    {
        state_t& state = states[steps.last().first + to];
        if (score > state.score || (score == state.score && from < state.back)) {
            state.score = score;
            state.back = from;
            pendingLeader = std::max(pendingLeader, score + state.emission);
        }
    }

    // Ends the step begun: its states reached by a path go on, their
    // emissions added. False, and the step taken back, when none was
    // reached; the run then ends there.
    bool endStep()
    {
        if (steps.size() == 1)
            return !states.isEmpty();
        step_t& step = steps.last();
        qsizetype kept = step.first;
        for (qsizetype i = step.first; i < states.size(); ++i) {
            if (states[i].back < 0)
                continue;
            state_t state = states[i];
            state.score += state.emission;
            states[kept++] = state;
        }
        states.resize(kept);
        step.count = kept - step.first;
        if (step.count == 0) {
            steps.removeLast();
            return false;
        }
        return true;
    }

    // Fixes the path up to the latest step on which every state worth
    // following agrees, or by force the best one up to half the window when
    // it has grown past maxSteps: each fixed transition goes to fixed(step,
    // state, step, state), in order.
    template <typename F>
    void fixAgreed(F&& fixed)
    {
        const qsizetype last = steps.size() - 1;
        const step_t& end = steps[last];
        const double floor = states[end.first + best(end)].score - beam;
        alive.clear();
        for (qsizetype i = 0; i < end.count; ++i) {
            if (states[end.first + i].score >= floor)
                alive.append(qint32(i));
        }
        qsizetype step = last;
        while (step > 0 && alive.size() > 1) {
            for (qint32& i : alive)
                i = states[steps[step].first + i].back;
            std::sort(alive.begin(), alive.end());
            alive.erase(std::unique(alive.begin(), alive.end()), alive.end());
            --step;
        }
        if (alive.size() == 1 && (step > 0 || steps[0].count > 1)) {
            fixUpTo(step, alive[0], fixed);
            return;
        }
        if (steps.size() > maxSteps) {
            qint32 state = best(end);
            qsizetype at = last;
            for (; at > last / 2; --at)
                state = states[steps[at].first + state].back;
            fixUpTo(at, state, fixed);
        }
    }

    // Fixes the best path to the end of the run and empties the window; the
    // state it ends in, none for an empty window.
    template <typename F>
    std::optional<T> finish(F&& fixed)
    {
        std::optional<T> end;
        if (!steps.isEmpty()) {
            fixUpTo(steps.size() - 1, best(steps.last()), fixed);
            end = states[0].value;
        }
        steps.clear();
        states.clear();
        return end;
    }

private:
    struct step_t
    {
        S value;
        qsizetype first = 0; // in states
        qsizetype count = 0;
    };

    struct state_t
    {
        T value;
        double score = 0.0; // of the best path ending here
        double emission = 0.0;
        qint32 back = -1; // the state of the step before on that path
    };

    qint32 best(const step_t& step) const
    {
        qint32 found = 0;
        for (qsizetype i = 1; i < step.count; ++i) {
            if (states[step.first + i].score > states[step.first + found].score)
                found = qint32(i);
        }
        return found;
    }

    // Hands out the path that ends in the state at the step, then keeps that
    // state alone as the start of what follows.
    template <typename F>
    void fixUpTo(qsizetype step, qint32 state, F&& fixed)
    {
        chain.resize(step + 1);
        chain[step] = state;
        for (qsizetype m = step; m > 0; --m)
            chain[m - 1] = states[steps[m].first + chain[m]].back;
        for (qsizetype m = 0; m < step; ++m)
            fixed(steps[m].value, states[steps[m].first + chain[m]].value, steps[m + 1].value,
                  states[steps[m + 1].first + chain[m + 1]].value);

        // The fixed state first, then the steps after it moved down in place.
        state_t kept = states[steps[step].first + state];
        kept.back = -1;
        const qsizetype tail = step + 1 < steps.size() ? steps[step + 1].first : states.size();
        states[0] = kept;
        std::copy(states.begin() + tail, states.end(), states.begin() + 1);
        states.resize(states.size() - (tail - 1));
        steps[step] = {steps[step].value, 0, 1};
        steps.remove(0, step);
        for (qsizetype m = 1; m < steps.size(); ++m)
            steps[m].first -= tail - 1;
        // Every path worth following runs through the fixed state.
        if (steps.size() > 1) {
            for (qsizetype i = 0; i < steps[1].count; ++i)
                states[steps[1].first + i].back = 0;
        }
    }

    double beam = 0.0;
    qsizetype maxSteps = 0;
    QList<step_t> steps; // from the last fixed step on
    QList<state_t> states;
    double pendingLeader = -kInfinity;
    QList<qint32> tried; // of order
    QList<qint32> alive; // of fixAgreed
    QList<qint32> chain; // of fixUpTo
};

#endif // CVITERBIWINDOW_H
