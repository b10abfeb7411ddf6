#include "RadixSort.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <vector>

// The shared radix sort against std::stable_sort: keys are the high half of
// each value, the low half its original place, so that any loss of
// stability, any digit left unsorted and any pass left in the wrong array
// shows as a different order.
class TestRadixSort : public QObject
{
    Q_OBJECT

private slots:
    void sortsLikeStableSort_data();
    void sortsLikeStableSort();
};

namespace {

enum keys_e { eKeysRandom, eKeysSmall, eKeysSecondDigitOnly, eKeysEqual };

std::vector<quint64> values(keys_e keys, int count)
{
    QRandomGenerator random(count * 31 + int(keys));
    std::vector<quint64> result;
    for (int i = 0; i < count; ++i) {
        quint64 key = 0;
        switch (keys) {
        case eKeysRandom: key = random.generate(); break;
        case eKeysSmall: key = random.bounded(200); break; // the upper digits agree
        case eKeysSecondDigitOnly: key = quint64(random.bounded(3)) << 8; break; // the lowest digit agrees
        case eKeysEqual: key = 77; break;
        }
        result.push_back(key << 32 | quint64(i));
    }
    return result;
}

quint64 keyOf(quint64 value)
{
    return value >> 32;
}

std::vector<quint64> expected(std::vector<quint64> input)
{
    std::stable_sort(input.begin(), input.end(), [](quint64 a, quint64 b) { return keyOf(a) < keyOf(b); });
    return input;
}

} // namespace

void TestRadixSort::sortsLikeStableSort_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("inPlace");

    const struct
    {
        const char* name;
        keys_e keys;
    } kinds[] = {{"random", eKeysRandom}, {"small", eKeysSmall}, {"second digit only", eKeysSecondDigitOnly}, {"equal", eKeysEqual}};
    for (const auto& kind : kinds) {
        for (const int count : {0, 1, 2, 300, 5000}) {
            for (const bool inPlace : {false, true}) {
                QTest::addRow("%s, %d, %s", kind.name, count, inPlace ? "in place" : "apart") << int(kind.keys) << count << inPlace;
            }
        }
    }
}

void TestRadixSort::sortsLikeStableSort()
{
    QFETCH(int, keys);
    QFETCH(int, count);
    QFETCH(bool, inPlace);

    const std::vector<quint64> input = values(keys_e(keys), count);
    const std::vector<quint64> want = expected(input);
    // Digits of 8 bits (an odd number of passes for small keys) and of 12
    // bits, both over the whole 32-bit key.
    std::vector<quint64> bytes = input;
    std::vector<quint64> wide = input;
    if (inPlace) {
        radixSort<8>(bytes.data(), bytes.data(), bytes.size(), 4, keyOf);
        radixSort<12>(wide.data(), wide.data(), wide.size(), 3, keyOf);
    } else {
        std::vector<quint64> out(input.size());
        radixSort<8>(bytes.data(), out.data(), out.size(), 4, keyOf);
        QCOMPARE(bytes, input);
        bytes = out;
        radixSort<12>(wide.data(), out.data(), out.size(), 3, keyOf);
        wide = out;
    }
    QCOMPARE(bytes, want);
    QCOMPARE(wide, want);
}

QTEST_GUILESS_MAIN(TestRadixSort)
#include "tst_radixsort.moc"
