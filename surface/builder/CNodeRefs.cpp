/*
 * Packs each way's ids into one shared byte array, in the form decode() reads back.
 */
#include "CNodeRefs.h"

namespace {

constexpr qsizetype kMaxVarintBytes = 10;

uchar* putVarint(uchar* at, quint64 value)
{
    while (value >= 0x80) {
        *at++ = uchar(value | 0x80);
        value >>= 7;
    }
    *at++ = uchar(value);
    return at;
}

} // namespace

void CNodeRefs::append(const QList<qint64>& refs)
{
    starts.append(bytes.size());
    const qsizetype first = bytes.size();
    // Worst-case room, as putVarint() writes through a bare pointer; the resize after the loop
    // trims it.
    bytes.resize(first + refs.size() * kMaxVarintBytes);
    uchar* const begin = reinterpret_cast<uchar*>(bytes.data());
    uchar* at = begin + first;
    quint64 previous = 0;
    for (const qint64 ref : refs) {
        // Wrapping differences: ids far apart still round-trip.
        const quint64 delta = quint64(ref) - previous;
        // Small steps stay short in either direction: -1 becomes 1 and +1 becomes 2.
        at = putVarint(at, (delta << 1) ^ (0 - (delta >> 63)));
        previous = quint64(ref);
        low = std::min(low, ref);
        high = std::max(high, ref);
    }
    bytes.resize(at - begin);
    total += refs.size();
}

// ways() is 0 afterwards, while count(), minimum() and maximum() keep their values.
void CNodeRefs::release()
{
    QByteArray().swap(bytes);
    QList<qsizetype>().swap(starts);
}
