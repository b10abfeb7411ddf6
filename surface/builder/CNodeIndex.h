#ifndef CNODEINDEX_H
#define CNODEINDEX_H

#include <QList>
#include <QtGlobal>

#include "CNodeRefs.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

// The distinct node ids of the kept ways, each with a position of its own in
// ascending order, under which its location is kept. It takes the cheaper of
// two forms. Ids close together, as in a renumbered or a tiled extract, or a
// continent, are counted: one bit per possible id and the number of ids
// before each word of bits, so that a position is a count within one word,
// from two arrays that stay in the cache. Ids scattered over a range many
// times their number, as in a country cut from the planet, are bucketed by
// their top bits, about sixteen references a bucket, and keep only the low
// 16 bits (32 where the buckets are wider, in small extracts), sorted
// within the bucket: 2 bytes an id and half a byte a reference instead of 8
// bytes an id and 4 a reference of a plain sorted list. Only ids too far
// apart for 32 low bits (a handful spread over the 64-bit range) fall back to
// that list, searched in buckets from the writing loop and from the previous
// hit in the nodes pass.
//
// The lookups run once for every node of the extract and every node
// reference of a kept way, so they stay here to be inlined.
class CNodeIndex
{
public:
    explicit CNodeIndex(const CNodeRefs& refs);

    qsizetype size() const { return count; }

    // Position of `id`, -1 when it is none of the ids.
    qsizetype find(qint64 id)
    {
        const quint64 key = keys.key(id);
        switch (form) {
        case eCounted:
            if (key / 64 >= bits.size() || !(bits[size_t(key / 64)] & (quint64(1) << (key % 64)))) {
                return -1;
            }
            return rank(key);
        case eBucketedNarrow: return findInBucket(narrowLows, key);
        case eBucketedWide: return findInBucket(wideLows, key);
        case eListed: break;
        }
        return findNear(id);
    }

    // Position of `id`, one of the ids.
    qsizetype position(qint64 id) const
    {
        const quint64 key = keys.key(id);
        if (form == eCounted) {
            return rank(key);
        }
        if (form == eBucketedNarrow) {
            return lowerBoundInBucket(narrowLows, key);
        }
        if (form == eBucketedWide) {
            return lowerBoundInBucket(wideLows, key);
        }
        const size_t bucket = size_t(key >> shift);
        return std::lower_bound(sorted.constData() + starts[bucket], sorted.constData() + starts[bucket + 1], id) - sorted.constData();
    }

private:
    // Node ids as unsigned keys counted from the smallest one: flipping the
    // sign bit turns signed order into unsigned order.
    class CIdKeys
    {
    public:
        // Keys for the ids from `minimum` to `maximum`; none when maximum < minimum.
        CIdKeys(qint64 minimum, qint64 maximum)
            : low(flipped(minimum))
            , high(flipped(maximum))
        {}

        // Largest key; 0 without values.
        quint64 spread() const { return low <= high ? high - low : 0; }
        quint64 key(qint64 value) const { return flipped(value) - low; }

    private:
        static constexpr quint64 kSignBit = quint64(1) << 63;
        static quint64 flipped(qint64 value) { return quint64(value) ^ kSignBit; }

        quint64 low;
        quint64 high;
    };

    enum form_e { eCounted, eBucketedNarrow, eBucketedWide, eListed };
    static constexpr qint64 kRefsPerBucket = 16;

    void countIds(const CNodeRefs& refs);
    template <typename Low>
    void bucketIds(const CNodeRefs& refs, QList<Low>& lows);
    QList<qint64> distinctSorted(const CNodeRefs& refs) const;
    void fillBuckets();
    qsizetype findNear(qint64 id);

    // First of the key's bucket whose low bits are not below the key's.
    template <typename Low>
    qsizetype lowerBoundInBucket(const QList<Low>& lows, quint64 key) const
    {
        const size_t bucket = size_t(key >> shift);
        const Low* data = lows.constData();
        return std::lower_bound(data + starts[bucket], data + starts[bucket + 1], Low(key)) - data;
    }

    template <typename Low>
    qsizetype findInBucket(const QList<Low>& lows, quint64 key) const
    {
        if ((key >> shift) + 1 >= starts.size()) {
            return -1;
        }
        const qsizetype at = lowerBoundInBucket(lows, key);
        return at < starts[size_t(key >> shift) + 1] && lows[at] == Low(key) ? at : -1;
    }

    qsizetype rank(quint64 key) const
    {
        const quint64 below = (quint64(1) << (key % 64)) - 1;
        return qsizetype(before[size_t(key / 64)]) + std::popcount(bits[size_t(key / 64)] & below);
    }

    const CIdKeys keys;
    form_e form = eCounted;
    qsizetype count = 0;
    std::vector<quint64> bits; // bit k % 64 of word k / 64: the id of key k is one of the ids
    std::vector<quint32> before; // number of ids in the words before each word; fewer ids than refs
    // Bucketed: the low bits of the keys, ascending within each bucket; 16
    // of them where the buckets are narrow enough, as in every large extract.
    QList<quint16> narrowLows;
    QList<quint32> wideLows;
    QList<qint64> sorted; // listed
    int shift = 0; // the bucket of key k is k >> shift
    std::vector<qsizetype> starts; // bucket b holds the ids from starts[b] up to starts[b + 1]
    qsizetype cursor = 0; // the previous hit of find()
};

#endif // CNODEINDEX_H
