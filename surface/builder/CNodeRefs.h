#ifndef CNODEREFS_H
#define CNODEREFS_H

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <limits>

// The node references of the kept ways, way after way, each reference the
// difference to the one before in its way as a zigzag varint, the first
// against 0. The ids of a way mostly lie close together, so a reference
// takes one to three bytes instead of eight; they were the largest array of
// a build. The differences wrap around, so any ids come back as they went in.
//
// Reading decodes a whole way at a time; the lookups run for every
// reference of every pass after the ways pass, so they stay here to be
// inlined.
class CNodeRefs
{
public:
    // Adds one way; its number is the count of ways before it.
    void append(const QList<qint64>& refs);

    qsizetype ways() const { return starts.size(); }
    qint64 count() const { return total; }
    // Smallest and largest id; without references the largest is below the smallest.
    qint64 minimum() const { return low; }
    qint64 maximum() const { return high; }

    // Calls f(id) for each reference of `way`, in order.
    template <typename F>
    void forWay(qsizetype way, F f) const
    {
        const uchar* p = reinterpret_cast<const uchar*>(bytes.constData()) + starts[way];
        const uchar* end = reinterpret_cast<const uchar*>(bytes.constData()) + (way + 1 < starts.size() ? starts[way + 1] : bytes.size());
        decode(p, end, f);
    }

    // Calls f(id) for every reference of every way.
    template <typename F>
    void forAll(F f) const
    {
        for (qsizetype way = 0; way < starts.size(); ++way) {
            forWay(way, f);
        }
    }

    // Gives the memory back at once.
    void release();

private:
    template <typename F>
    static void decode(const uchar* p, const uchar* end, F& f)
    {
        quint64 id = 0;
        while (p != end) {
            quint64 raw = *p++;
            if (raw & 0x80) {
                raw &= 0x7f;
                for (unsigned int shift = 7;; shift += 7) {
                    const quint64 byte = *p++;
                    raw |= (byte & 0x7f) << shift;
                    if (!(byte & 0x80)) {
                        break;
                    }
                }
            }
            id += (raw >> 1) ^ (0 - (raw & 1));
            f(qint64(id));
        }
    }

    QByteArray bytes;
    QList<qsizetype> starts; // offset of each way's first byte
    qint64 total = 0;
    qint64 low = std::numeric_limits<qint64>::max();
    qint64 high = std::numeric_limits<qint64>::min();
};

#endif // CNODEREFS_H
