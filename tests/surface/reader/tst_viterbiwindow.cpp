// The Viterbi window against brute force: on small random lattices, the path
// it fixes piece by piece, as the paths agree, is the likeliest of all paths,
// also where a step cannot be reached and the run starts again; of equal
// paths, the one through the state listed first wins.

#include "match/CViterbiWindow.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

// Scores of a lattice: emission[t][j], and transition[t][i][j] from state i
// of step t - 1 to state j of step t (kNone: no transition).
struct lattice_t
{
    QList<QList<double>> emission;
    QList<QList<QList<double>>> transition;
};

// Every state reachable from the step before, save at the step `breakAt`
// (0: none), which none of the step before reaches.
lattice_t randomLattice(int steps, int states, double gaps, int breakAt, quint64 seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> score(-6.0, 0.0);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    lattice_t lattice;
    for (int t = 0; t < steps; ++t) {
        QList<double> emission;
        QList<QList<double>> transition(states, QList<double>(states, kNone));
        for (int j = 0; j < states; ++j) {
            emission.append(score(random));
            if (t == 0 || t == breakAt)
                continue;
            const int sure = std::uniform_int_distribution<int>(0, states - 1)(random);
            for (int i = 0; i < states; ++i)
                transition[i][j] = i == sure || chance(random) >= gaps ? score(random) : kNone;
        }
        lattice.emission.append(emission);
        lattice.transition.append(transition);
    }
    return lattice;
}

// The likeliest path over the steps from `from` to `to` (exclusive), by
// trying every one.
QList<int> bruteForce(const lattice_t& lattice, int from, int to)
{
    const int states = int(lattice.emission[0].size());
    QList<int> path(to - from, 0), best;
    double bestScore = kNone;
    for (;;) {
        double total = lattice.emission[from][path[0]];
        for (int t = from + 1; t < to; ++t)
            total += lattice.transition[t][path[t - from - 1]][path[t - from]] + lattice.emission[t][path[t - from]];
        if (total > bestScore) {
            bestScore = total;
            best = path;
        }
        int k = 0;
        while (k < path.size() && ++path[k] == states)
            path[k++] = 0;
        if (k == path.size())
            return best;
    }
}

using window_t = CViterbiWindow<int, int>; // the step's index, the state's index

// Runs the window over the lattice as the matcher does, fixing what agrees
// after every step; the fixed state of each step, -1 where none was fixed.
QList<int> runWindow(const lattice_t& lattice, double beam)
{
    const int steps = int(lattice.emission.size());
    const int states = int(lattice.emission[0].size());
    QList<int> fixed(steps, -1);
    auto take = [&](int stepA, int a, int stepB, int b) {
        QCOMPARE(stepB, stepA + 1);
        QVERIFY(fixed[stepA] == -1 || fixed[stepA] == a);
        fixed[stepA] = a;
        fixed[stepB] = b;
    };
    window_t window(beam, 1000);
    auto start = [&](int t) {
        window.beginStep(t);
        for (int j = 0; j < states; ++j)
            window.add(j, lattice.emission[t][j]);
        window.endStep();
    };
    start(0);
    for (int t = 1; t < steps; ++t) {
        window.beginStep(t);
        for (int j = 0; j < states; ++j)
            window.add(j, lattice.emission[t][j]);
        for (qint32 i : window.order()) {
            for (int j = 0; j < states; ++j) {
                const double transition = lattice.transition[t][i][j];
                if (transition > kNone)
                    window.offer(i, j, window.fromScore(i) + transition);
            }
        }
        if (window.endStep()) {
            window.fixAgreed(take);
            continue;
        }
        const std::optional<int> end = window.finish(take);
        if (end)
            fixed[t - 1] = *end;
        start(t);
    }
    const std::optional<int> end = window.finish(take);
    if (end)
        fixed[steps - 1] = *end;
    return fixed;
}

} // namespace

class TestViterbiWindow : public QObject
{
    Q_OBJECT

private slots:
    void againstBruteForce_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("states");
        QTest::addColumn<double>("gaps"); // the share of transitions left out
        QTest::addColumn<int>("breakAt");

        QTest::newRow("2 steps of 3") << 2 << 3 << 0.0 << 0;
        QTest::newRow("5 steps of 3") << 5 << 3 << 0.0 << 0;
        QTest::newRow("7 steps of 2") << 7 << 2 << 0.0 << 0;
        QTest::newRow("6 steps of 4, gaps") << 6 << 4 << 0.5 << 0;
        QTest::newRow("8 steps of 3, many gaps") << 8 << 3 << 0.8 << 0;
        QTest::newRow("7 steps of 3, a break") << 7 << 3 << 0.3 << 3;
        QTest::newRow("6 steps of 2, a break at the end") << 6 << 2 << 0.0 << 5;
    }

    // Over many seeds, the fixed path is the likeliest by brute force, in
    // each run on either side of a break.
    void againstBruteForce()
    {
        QFETCH(int, steps);
        QFETCH(int, states);
        QFETCH(double, gaps);
        QFETCH(int, breakAt);
        for (quint64 seed = 1; seed <= 200; ++seed) {
            const lattice_t lattice = randomLattice(steps, states, gaps, breakAt, seed);
            QList<int> expected;
            if (breakAt > 0)
                expected = bruteForce(lattice, 0, breakAt) + bruteForce(lattice, breakAt, steps);
            else
                expected = bruteForce(lattice, 0, steps);
            for (const double beam : {std::numeric_limits<double>::infinity(), 1000.0}) {
                const QList<int> fixed = runWindow(lattice, beam);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY2(fixed == expected, qPrintable(QString("seed %1, beam %2").arg(seed).arg(beam)));
            }
        }
    }

    void ties_data()
    {
        QTest::addColumn<bool>("reversed"); // the offers from the last state first
        QTest::newRow("in order") << false;
        QTest::newRow("reversed") << true;
    }

    // Two equal paths: the one from the state listed first wins, whatever
    // the order of the offers.
    void ties()
    {
        QFETCH(bool, reversed);
        window_t window(std::numeric_limits<double>::infinity(), 1000);
        window.beginStep(0);
        window.add(0, -1.0);
        window.add(1, -1.0);
        window.endStep();
        window.beginStep(1);
        window.add(7, -0.5);
        for (qint32 i : reversed ? QList<qint32>{1, 0} : QList<qint32>{0, 1})
            window.offer(i, 0, window.fromScore(i) - 2.0);
        QVERIFY(window.endStep());
        QList<int> path;
        const std::optional<int> end = window.finish([&](int, int a, int, int) { path.append(a); });
        QVERIFY(end);
        path.append(*end);
        QCOMPARE(path, (QList<int>{0, 7}));
    }

    // A step that no path reaches is taken back, and the window holds what
    // it held before.
    void unreachedStep()
    {
        window_t window(std::numeric_limits<double>::infinity(), 1000);
        window.beginStep(0);
        window.add(3, -1.0);
        window.endStep();
        window.beginStep(1);
        window.add(4, -1.0);
        QVERIFY(!window.endStep());
        QCOMPARE(window.lastStep(), 0);
        QList<int> path;
        const std::optional<int> end = window.finish([&](int, int a, int, int) { path.append(a); });
        QVERIFY(path.isEmpty());
        QCOMPARE(end, std::optional<int>(3));
        QVERIFY(window.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestViterbiWindow)
#include "tst_viterbiwindow.moc"
