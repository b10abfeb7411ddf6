#include "CNodeIndex.h"

#include "RadixSort.h"

namespace {

// Index of the first of the ascending `ids` that is not less than `id`,
// searched outward from `hint` in doubling strides, then by bisection.
// Consecutive lookups, nodes of a sorted extract or the nodes of one way,
// mostly ask for ids close to each other, which this finds in a few steps
// instead of a search of the whole list.
qsizetype lowerBoundNear(const qint64* ids, qsizetype m, qsizetype hint, qint64 id)
{
    if (m == 0) {
        return 0;
    }
    hint = std::min(hint, m - 1);
    if (ids[hint] < id) {
        qsizetype low = hint; // ids[low] < id
        qsizetype high = hint + 1;
        for (qsizetype step = 1; high < m && ids[high] < id; step *= 2) {
            low = high;
            high = low + step;
        }
        return std::lower_bound(ids + low + 1, ids + std::min(high, m), id) - ids;
    }
    qsizetype high = hint; // ids[high] >= id
    qsizetype low = hint - 1;
    for (qsizetype step = 1; low >= 0 && ids[low] >= id; step *= 2) {
        high = low;
        low = high - step;
    }
    return std::lower_bound(ids + std::max<qsizetype>(low + 1, 0), ids + high, id) - ids;
}

} // namespace

CNodeIndex::CNodeIndex(const CNodeRefs& refs)
    : keys(refs.minimum(), refs.maximum())
{
    const bool close = keys.spread() / 64 < quint64(refs.count());
    if (refs.count() == 0 || (close && quint64(refs.count()) <= std::numeric_limits<quint32>::max())) {
        countIds(refs);
    } else {
        sorted = distinctSorted(refs);
        count = sorted.size();
        fillBuckets();
    }
}

void CNodeIndex::countIds(const CNodeRefs& refs)
{
    bits.assign(size_t(keys.spread() / 64 + 1), 0);
    refs.forAll([this](qint64 id) {
        const quint64 key = keys.key(id);
        bits[size_t(key / 64)] |= quint64(1) << (key % 64);
    });
    before.resize(bits.size());
    for (size_t i = 0; i < bits.size(); ++i) {
        before[i] = quint32(count);
        count += std::popcount(bits[i]);
    }
}

// The distinct `refs` in ascending order, sorted by the 12-bit digits that
// their spread needs (three below 69 billion). std::sort of a copy of the
// millions of node references was the largest step between the two reading
// passes. Sorted in place, so that the references stand decoded only once;
// the list shrinks in place, as a large block is given back by the system's
// realloc without a copy.
QList<qint64> CNodeIndex::distinctSorted(const CNodeRefs& refs) const
{
    constexpr int kDigitBits = 12; // 4096 counters a digit stay in the first-level cache
    constexpr int kMaxDigits = (64 + kDigitBits - 1) / kDigitBits;
    int digits = 0;
    while (digits < kMaxDigits && (keys.spread() >> (digits * kDigitBits)) != 0) {
        ++digits;
    }
    QList<qint64> result;
    result.reserve(qsizetype(refs.count()));
    refs.forAll([&result](qint64 id) { result.append(id); });
    radixSort<kDigitBits>(result.constData(), result.data(), size_t(result.size()), digits,
                          [this](qint64 value) { return keys.key(value); });
    result.erase(std::unique(result.begin(), result.end()), result.end());
    result.squeeze();
    return result;
}

void CNodeIndex::fillBuckets()
{
    const quint64 buckets = quint64(count) / 2 + 1;
    while ((keys.spread() >> shift) >= buckets) {
        ++shift;
    }
    starts.reserve(size_t(keys.spread() >> shift) + 2);
    for (qsizetype i = 0; i < count; ++i) {
        while (starts.size() <= size_t(keys.key(sorted[i]) >> shift)) {
            starts.push_back(i);
        }
    }
    starts.push_back(count);
}

qsizetype CNodeIndex::findNear(qint64 id)
{
    const qint64* ids = sorted.constData();
    if (cursor >= count || ids[cursor] != id) {
        cursor = lowerBoundNear(ids, count, cursor, id);
    }
    return cursor < count && ids[cursor] == id ? cursor : -1;
}
