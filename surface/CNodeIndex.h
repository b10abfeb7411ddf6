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
// ascending order, under which its location is kept. Ids no further apart
// than 64 times their number, as in a renumbered or a tiled extract, are
// counted: one bit per possible id and the number of ids before each word of
// bits, so that a position is a count within one word, from two arrays that
// stay in the cache. Other ids are sorted into a list that the writing loop,
// whose nodes jump all over it, searches in buckets of the ids' top bits,
// about two ids a bucket; the nodes pass, whose nodes mostly come sorted,
// searches it from the previous hit.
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
        if (bits.empty()) {
            return findNear(id);
        }
        const quint64 key = keys.key(id);
        if (key / 64 >= bits.size() || !(bits[size_t(key / 64)] & (quint64(1) << (key % 64)))) {
            return -1;
        }
        return rank(key);
    }

    // Position of `id`, one of the ids.
    qsizetype position(qint64 id) const
    {
        const quint64 key = keys.key(id);
        if (!bits.empty()) {
            return rank(key);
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

    void countIds(const CNodeRefs& refs);
    QList<qint64> distinctSorted(const CNodeRefs& refs) const;
    void fillBuckets();
    qsizetype findNear(qint64 id);

    qsizetype rank(quint64 key) const
    {
        const quint64 below = (quint64(1) << (key % 64)) - 1;
        return qsizetype(before[size_t(key / 64)]) + std::popcount(bits[size_t(key / 64)] & below);
    }

    const CIdKeys keys;
    qsizetype count = 0;
    std::vector<quint64> bits; // bit k % 64 of word k / 64: the id of key k is one of the ids
    std::vector<quint32> before; // number of ids in the words before each word; fewer ids than refs
    QList<qint64> sorted;
    int shift = 0;
    std::vector<qsizetype> starts; // bucket b holds the ids from starts[b] up to starts[b + 1]
    qsizetype cursor = 0; // the previous hit of find()
};

#endif // CNODEINDEX_H
