#include "CNodeIndex.h"

#include "RadixSort.h"

#include <numeric>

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
    constexpr int kNarrowBits = 16;
    constexpr int kWideBits = 32;
    const quint64 spread = keys.spread();
    const quint64 buckets = quint64(refs.count() / kRefsPerBucket + 1);
    while (shift <= kWideBits && (spread >> shift) >= buckets) {
        ++shift;
    }
    // Bits and counts against the low bits of every reference and a bucket start per few of them.
    const quint64 lowBytes = shift <= kNarrowBits ? sizeof(quint16) : sizeof(quint32);
    const quint64 counted = (spread / 64 + 1) * (sizeof(quint64) + sizeof(quint32));
    const quint64 bucketed = quint64(refs.count()) * lowBytes + buckets * sizeof(qsizetype);
    if (refs.count() == 0 || (counted <= bucketed && quint64(refs.count()) <= std::numeric_limits<quint32>::max())) {
        shift = 0;
        countIds(refs);
    } else if (shift <= kNarrowBits) {
        form = eBucketedNarrow;
        bucketIds(refs, narrowLows);
    } else if (shift <= kWideBits) {
        form = eBucketedWide;
        bucketIds(refs, wideLows);
    } else {
        form = eListed;
        shift = 0;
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

// Counts the references of each bucket, scatters their low bits into the
// buckets, then sorts each bucket and drops its repeated ids in place: no
// full-size copy of the references beside the one array of low bits, which
// shrinks in place to the distinct ids.
template <typename Low>
void CNodeIndex::bucketIds(const CNodeRefs& refs, QList<Low>& lows)
{
    const size_t buckets = size_t(keys.spread() >> shift) + 1;
    starts.assign(buckets + 1, 0);
    refs.forAll([this](qint64 id) { ++starts[size_t(keys.key(id) >> shift) + 1]; });
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    lows.resize(qsizetype(refs.count()));
    Low* const out = lows.data();
    refs.forAll([this, out](qint64 id) {
        const quint64 key = keys.key(id);
        out[starts[size_t(key >> shift)]++] = Low(key);
    });
    // Each start now stands at the end of its bucket, which the next bucket begins at.
    qsizetype begin = 0;
    qsizetype kept = 0;
    for (size_t bucket = 0; bucket < buckets; ++bucket) {
        const qsizetype end = starts[bucket];
        std::sort(out + begin, out + end);
        starts[bucket] = kept;
        for (qsizetype i = begin; i < end; ++i) {
            if (i == begin || out[i] != out[i - 1]) {
                out[kept++] = out[i];
            }
        }
        begin = end;
    }
    starts[buckets] = kept;
    count = kept;
    lows.resize(kept);
    lows.squeeze();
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
