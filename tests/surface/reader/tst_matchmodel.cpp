// The matcher's model: time bounds how far a point can have gone, by travel
// mode, and without times the detour alone does; the bound on a route's
// length that the search ends at never leaves out a route that would change
// the best path or stay within the beam.

#include "match/CMatchModel.h"

#include "FlatEarth.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two observations `metres` apart along a meridian, `seconds` apart (NaN:
// without times).
std::pair<CMatchModel::observation_t, CMatchModel::observation_t> pair(double metres, double seconds)
{
    const CMatchModel::observation_t a{45.0, 7.0, std::isnan(seconds) ? kNaN : 1000.0};
    const CMatchModel::observation_t b{45.0 + metres / FlatEarth::kMetresPerDegree, 7.0, std::isnan(seconds) ? kNaN : 1000.0 + seconds};
    return {a, b};
}

} // namespace

class TestMatchModel : public QObject
{
    Q_OBJECT

private slots:
    void timeBound_data()
    {
        QTest::addColumn<int>("travel");
        QTest::addColumn<double>("straight"); // metres between the observations
        QTest::addColumn<double>("seconds"); // NaN: no times
        QTest::addColumn<double>("route"); // metres of a route between their places
        QTest::addColumn<bool>("transition");

        const int foot = TravelModes::eFoot, bike = TravelModes::eBike, car = TravelModes::eCar;
        QTest::newRow("no times, a short detour") << foot << 100.0 << kNaN << 140.0 << true;
        QTest::newRow("no times, a long detour") << foot << 100.0 << kNaN << 160.0 << false;
        QTest::newRow("a walk of 5 s round a block") << foot << 20.0 << 5.0 << 60.0 << true;
        QTest::newRow("a walk of 5 s, 100 m apart") << foot << 100.0 << 5.0 << 102.0 << false;
        QTest::newRow("a ride of 5 s, 100 m apart") << bike << 100.0 << 5.0 << 102.0 << true;
        QTest::newRow("a ride of 2 s, 150 m apart") << bike << 150.0 << 2.0 << 151.0 << false;
        QTest::newRow("a drive of 2 s, 150 m apart") << car << 150.0 << 2.0 << 151.0 << true;
        QTest::newRow("a clock gone back: no bound") << foot << 100.0 << -3.0 << 140.0 << true;
    }

    // A route is a transition while it is no longer than the detour allows
    // and than the travel mode could have gone in the time.
    void timeBound()
    {
        QFETCH(int, travel);
        QFETCH(double, straight);
        QFETCH(double, seconds);
        QFETCH(double, route);
        QFETCH(bool, transition);
        const CMatchModel model(5.0, TravelModes::mode_e(travel));
        const auto [a, b] = pair(straight, seconds);
        QCOMPARE_LT(std::abs(CMatchModel::straight(a, b) - straight), 0.01);
        QCOMPARE(route <= model.routeLimit(a, b), transition);
    }

    // Over random scores, every route that would better a target's best
    // path and end within the beam of the step's leader is within the
    // bound; a route just beyond it does neither.
    void routeSpare()
    {
        const CMatchModel model(5.0, TravelModes::eAny);
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> score(-40.0, 0.0), metres(0.0, 300.0);
        int mattering = 0, beyond = 0;
        for (int i = 0; i < 5000; ++i) {
            const double from = score(random), to = score(random) - 5.0, emission = score(random) / 4.0, leader = score(random);
            const double straight = metres(random), limit = straight + CMatchModel::kDetour;
            const double spare = model.routeSpare(from, to, emission, leader, straight, limit);
            for (const double route : {straight + std::abs(metres(random) - 150.0) / 3.0, limit, spare, spare + 1e-3}) {
                if (route > limit || route < straight)
                    continue;
                const double reached = from + model.transition(route, straight);
                const bool matters = reached > to && reached + emission >= leader - CMatchModel::kBeam;
                if (matters) {
                    ++mattering;
                    QVERIFY2(spare >= route, qPrintable(QString("route %1, spare %2").arg(route).arg(spare)));
                } else if (route == spare + 1e-3) {
                    ++beyond;
                }
            }
        }
        // Both kinds of route came up often.
        QCOMPARE_GT(mattering, 500);
        QCOMPARE_GT(beyond, 500);
    }

    void emission()
    {
        const CMatchModel model(4.0, TravelModes::eAny);
        QCOMPARE(model.emission(0.0), 0.0);
        QCOMPARE(model.emission(8.0), -2.0); // two sigma
        QVERIFY(model.isCandidate(8.0, 0.0));
        // Twelve nats below the nearest: about 4.9 sigma farther.
        QVERIFY(model.isCandidate(19.5, 0.0));
        QVERIFY(!model.isCandidate(20.0, 0.0));
        QCOMPARE(model.candidateSpread(), 2.0 * CMatchModel::kCandidateBeam * 16.0);
    }
};

QTEST_APPLESS_MAIN(TestMatchModel)
#include "tst_matchmodel.moc"
