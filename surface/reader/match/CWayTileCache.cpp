#include "CWayTileCache.h"

namespace {

// What a kept tile costs beyond its bytes: the hash entry, the array's
// header and the allocator's own.
constexpr qsizetype kTileOverhead = 64;

// Signed numbers as unsigned ones, small either side of 0 staying small.
quint64 zigzag(qint64 value)
{
    return (quint64(value) << 1) ^ quint64(value >> 63);
}

qint64 unzigzag(quint64 value)
{
    return qint64(value >> 1) ^ -qint64(value & 1);
}

// The difference of two numbers and its inverse, wrapping round as unsigned
// numbers do: ids far apart must not overflow.
qint64 minus(qint64 a, qint64 b)
{
    return qint64(quint64(a) - quint64(b));
}

qint64 plus(qint64 a, qint64 b)
{
    return qint64(quint64(a) + quint64(b));
}

// Seven bits a byte, the high bit set on all bytes but the last; returns
// the byte after.
char* putVarint(char* out, quint64 value)
{
    while (value >= 0x80) {
        *out++ = char(value | 0x80);
        value >>= 7;
    }
    *out++ = char(value);
    return out;
}

// The most bytes a chunk of count nodes can take packed: its numbers of up
// to 64 bits, its classification, and two differences of up to 33 bits a
// node.
qsizetype mostBytes(qsizetype count)
{
    return 4 * 10 + 3 + count * 2 * 5;
}

// The cache reads only what it packed itself, so no bounds are checked
// beyond the end of the bytes.
quint64 readVarint(const QByteArray& bytes, qsizetype& at)
{
    quint64 value = 0;
    for (int shift = 0; at < bytes.size(); shift += 7) {
        const quint8 byte = quint8(bytes[at++]);
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
    }
    return value;
}

} // namespace

CWayTileCache::CWayTileCache(qsizetype capacity)
    : limit(capacity)
{}

qsizetype CWayTileCache::cost(const QByteArray& bytes)
{
    return bytes.capacity() + kTileOverhead;
}

void CWayTileCache::begin()
{
    packing.clear();
    packed = base_t();
}

void CWayTileCache::add(const chunk_t& chunk, const qint32* nodes, qsizetype count)
{
    // Written through a pointer into room made at once: appending byte by
    // byte costs more than the rest of packing.
    const qsizetype start = packing.size();
    packing.resize(start + mostBytes(count));
    char* out = packing.data() + start;
    out = putVarint(out, zigzag(minus(chunk.way, packed.way)));
    out = putVarint(out, zigzag(minus(chunk.order, packed.order)));
    out = putVarint(out, quint64(chunk.source));
    *out++ = char(chunk.info.label);
    *out++ = char(chunk.info.surfaceClass);
    *out++ = char(chunk.info.waytype);
    out = putVarint(out, quint64(count));
    packed.way = chunk.way;
    packed.order = chunk.order;
    // Each node from the one before, the first from the chunk before's first.
    qint32 lat = packed.lat;
    qint32 lon = packed.lon;
    for (qsizetype k = 0; k < count; ++k) {
        out = putVarint(out, zigzag(qint64(nodes[2 * k]) - lat));
        out = putVarint(out, zigzag(qint64(nodes[2 * k + 1]) - lon));
        lat = nodes[2 * k];
        lon = nodes[2 * k + 1];
    }
    if (count > 0) {
        packed.lat = nodes[0];
        packed.lon = nodes[1];
    }
    packing.resize(out - packing.constData());
}

void CWayTileCache::keep(qint64 key)
{
    const auto before = tiles.constFind(key);
    if (before != tiles.constEnd()) {
        held -= cost(before->bytes);
        tiles.erase(before);
    }
    packing.squeeze();
    const qsizetype needed = cost(packing);
    if (needed > limit)
        return;
    while (held + needed > limit)
        dropOldest();
    held += needed;
    tiles.insert(key, {std::move(packing), ++keeps});
    packing = QByteArray();
}

void CWayTileCache::dropOldest()
{
    auto oldest = tiles.begin();
    for (auto tile = tiles.begin(); tile != tiles.end(); ++tile) {
        if (tile->kept < oldest->kept)
            oldest = tile;
    }
    held -= cost(oldest->bytes);
    tiles.erase(oldest);
}

bool CWayTileCache::read(qint64 key)
{
    const auto tile = tiles.constFind(key);
    if (tile == tiles.constEnd())
        return false;
    reading = tile->bytes;
    at = 0;
    unpacked = base_t();
    return true;
}

bool CWayTileCache::refresh(qint64 key)
{
    const auto tile = tiles.find(key);
    if (tile == tiles.end())
        return false;
    tile->kept = ++keeps;
    return true;
}

bool CWayTileCache::next(chunk_t& chunk, QList<qint32>& nodes)
{
    if (at >= reading.size()) {
        // The bytes are the kept tile's own: no copy of them outlives it.
        reading = QByteArray();
        return false;
    }
    chunk.way = plus(unpacked.way, unzigzag(readVarint(reading, at)));
    chunk.order = plus(unpacked.order, unzigzag(readVarint(reading, at)));
    chunk.source = int(readVarint(reading, at));
    chunk.info.label = CSurface::label_e(reading.at(at++));
    chunk.info.surfaceClass = CSurface::class_e(reading.at(at++));
    chunk.info.waytype = CSurface::waytype_e(reading.at(at++));
    const qsizetype count = qsizetype(readVarint(reading, at));
    unpacked.way = chunk.way;
    unpacked.order = chunk.order;
    nodes.resize(2 * count);
    qint32 lat = unpacked.lat;
    qint32 lon = unpacked.lon;
    for (qsizetype k = 0; k < count; ++k) {
        lat = qint32(lat + unzigzag(readVarint(reading, at)));
        lon = qint32(lon + unzigzag(readVarint(reading, at)));
        nodes[2 * k] = lat;
        nodes[2 * k + 1] = lon;
    }
    if (count > 0) {
        unpacked.lat = nodes[0];
        unpacked.lon = nodes[1];
    }
    return true;
}
