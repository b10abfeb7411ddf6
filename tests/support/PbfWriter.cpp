/*
 * Encodes OSM data from the inside out: varints and keys become messages, messages become blocks,
 * blocks are wrapped in blobs, and framed blobs are appended to one in-memory buffer that save()
 * writes to disk. The PbfBlock setters mostly queue parts; bytes() does the encoding, because the
 * string table and the coordinate conversion depend on calls that may come later. Nothing here
 * checks that the result is a valid file, so order and content are up to the caller.
 */
#include "PbfWriter.h"

#include <QFile>
#include <QHash>

#include <libdeflate.h>

#include <memory>
#include <stdexcept>

// Emits seven bits at a time, lowest first, with the top bit set on every byte but the last. 300
// gives 0x2c | 0x80 = 0xAC, then 0x02. Zero still gives one byte, since the final append is
// outside the loop.
QByteArray pbVarint(quint64 value)
{
    QByteArray out;
    while (value >= 0x80) {
        out.append(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
    return out;
}

// Interleaves signs so that small negatives stay short: 0, -1, 1, -2 become 0, 1, 2, 3. The left
// shift is done unsigned to avoid signed overflow, while the right shift stays signed to give all
// ones for a negative value.
quint64 pbZigzag(qint64 value)
{
    return (quint64(value) << 1) ^ quint64(value >> 63);
}

// Field 1 with wire type 2 gives 0x0A; from field 16 on the key needs two bytes, as in 0x82 0x01.
// Widening before the shift keeps the top bits of large field numbers.
QByteArray pbKey(quint32 field, unsigned int wireType)
{
    return pbVarint((quint64(field) << 3) | wireType);
}

PbMessage& PbMessage::varint(quint32 field, quint64 value)
{
    data += pbKey(field, eWireVarint) + pbVarint(value);
    return *this;
}

PbMessage& PbMessage::sint(quint32 field, qint64 value)
{
    return varint(field, pbZigzag(value));
}

PbMessage& PbMessage::bytes(quint32 field, QByteArrayView value)
{
    data += pbKey(field, eWireBytes) + pbVarint(quint64(value.size()));
    data += value;
    return *this;
}

// The run is built first because its byte length must precede it. An empty list still writes the
// key and a zero length, so callers must skip the call to leave the field out.
PbMessage& PbMessage::packedSint(quint32 field, const QList<qint64>& values)
{
    QByteArray run;
    for (qint64 v : values)
        run += pbVarint(pbZigzag(v));
    return bytes(field, run);
}

PbMessage& PbMessage::packedUint(quint32 field, const QList<quint64>& values)
{
    QByteArray run;
    for (quint64 v : values)
        run += pbVarint(v);
    return bytes(field, run);
}

PbMessage& PbMessage::fixed64(quint32 field, quint64 value)
{
    data += pbKey(field, eWireFixed64);
    // Shifting out the low byte first gives little-endian order on any host.
    for (int i = 0; i < 8; ++i)
        data.append(char(value >> (8 * i)));
    return *this;
}

PbMessage& PbMessage::fixed32(quint32 field, quint32 value)
{
    data += pbKey(field, eWireFixed32);
    for (int i = 0; i < 4; ++i)
        data.append(char(value >> (8 * i)));
    return *this;
}

PbMessage& PbMessage::raw(QByteArrayView bytes)
{
    data += bytes;
    return *this;
}

QByteArray pbfZlib(QByteArrayView data)
{
    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(libdeflate_alloc_compressor(6),
                                                                                             &libdeflate_free_compressor);
    if (!compressor)
        throw std::bad_alloc();
    // The bound is the worst-case size for this input, so the stream fits even when the data does
    // not shrink; the unused tail is cut off below.
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), size_t(data.size()))), Qt::Uninitialized);
    const size_t n = libdeflate_zlib_compress(compressor.get(), data.data(), size_t(data.size()), out.data(), size_t(out.size()));
    if (n == 0)
        throw std::runtime_error("zlib compression failed");
    out.truncate(qsizetype(n));
    return out;
}

QByteArray pbfBlob(QByteArrayView block, PbfCompression compression)
{
    PbMessage blob;
    switch (compression) {
    case PbfCompression::eNone: blob.bytes(1, block); break;
    case PbfCompression::eZlib: blob.varint(2, quint64(block.size())).bytes(3, pbfZlib(block)); break;
    case PbfCompression::eLz4: blob.varint(2, quint64(block.size())).bytes(6, block); break;
    }
    return blob.data;
}

// The length prefix counts the BlobHeader only; the size of the Blob goes into field 3. For
// "OSMData" and a 100-byte blob the header takes 9 + 2 = 11 bytes, so the prefix is 00 00 00 0B.
QByteArray pbfFrame(QByteArrayView type, QByteArrayView blobMessage)
{
    const QByteArray blobHeader = PbMessage().bytes(1, type).varint(3, quint64(blobMessage.size())).data;
    const quint32 n = quint32(blobHeader.size());
    QByteArray out;
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    out += blobHeader;
    out += blobMessage;
    return out;
}

QByteArray pbfHeaderBlock(const PbfHeader& header)
{
    PbMessage block;
    if (header.hasBbox)
        block.message(1, PbMessage().sint(1, header.left).sint(2, header.right).sint(3, header.top).sint(4, header.bottom));
    for (const QString& feature : header.requiredFeatures)
        block.bytes(4, feature.toUtf8());
    for (const QString& feature : header.optionalFeatures)
        block.bytes(5, feature.toUtf8());
    if (!header.writingProgram.isEmpty())
        block.bytes(16, header.writingProgram.toUtf8());
    if (!header.source.isEmpty())
        block.bytes(17, header.source.toUtf8());
    if (header.replicationTimestamp != 0)
        block.varint(32, quint64(header.replicationTimestamp));
    return block.data;
}

// Queues a marker that produces no bytes itself. If it is called more than once, the last position
// wins and one table is written.
PbfBlock& PbfBlock::stringTable()
{
    parts.append(StringTableAt{});
    return *this;
}

PbfBlock& PbfBlock::strings(const QList<QByteArray>& entries)
{
    seeded += entries;
    return *this;
}

// Both remembers the value for converting coordinates and queues the field. A granularity written
// through field() alone reaches the output but leaves the conversion unchanged; the same holds for
// the two offsets.
PbfBlock& PbfBlock::granularity(qint64 nanodegrees)
{
    gran = nanodegrees;
    return field(PbMessage().varint(17, quint64(nanodegrees)));
}

PbfBlock& PbfBlock::latOffset(qint64 nanodegrees)
{
    latOff = nanodegrees;
    return field(PbMessage().varint(19, quint64(nanodegrees)));
}

PbfBlock& PbfBlock::lonOffset(qint64 nanodegrees)
{
    lonOff = nanodegrees;
    return field(PbMessage().varint(20, quint64(nanodegrees)));
}

PbfBlock& PbfBlock::denseNodes(const QList<PbfNode>& nodes)
{
    parts.append(Dense{nodes});
    return *this;
}

PbfBlock& PbfBlock::nodes(const QList<PbfNode>& nodes)
{
    parts.append(Plain{nodes});
    return *this;
}

PbfBlock& PbfBlock::ways(const QList<PbfWay>& ways)
{
    parts.append(Ways{ways});
    return *this;
}

namespace {

// The first value is kept as a difference from 0: {10, 12, 11} becomes {10, 2, -1}. Subtracting as
// unsigned lets extreme test values wrap instead of overflowing.
QList<qint64> deltas(const QList<qint64>& values)
{
    QList<qint64> out;
    qint64 last = 0;
    for (qint64 v : values) {
        out.append(qint64(quint64(v) - quint64(last)));
        last = v;
    }
    return out;
}

PbMessage denseGroup(const QList<qint64>& ids, const QList<qint64>& lats, const QList<qint64>& lons)
{
    const PbMessage dense = PbMessage().packedSint(1, deltas(ids)).packedSint(8, deltas(lats)).packedSint(9, deltas(lons));
    return PbMessage().message(2, dense);
}

} // namespace

// Encoded at once, unlike denseNodes(), so granularity and offsets never touch these values.
PbfBlock& PbfBlock::denseStored(const QList<qint64>& ids, const QList<qint64>& lats, const QList<qint64>& lons)
{
    return group(denseGroup(ids, lats, lons));
}

PbfBlock& PbfBlock::group(const PbMessage& group)
{
    return field(PbMessage().message(2, group));
}

PbfBlock& PbfBlock::field(const PbMessage& fields)
{
    parts.append(fields);
    return *this;
}

QByteArray PbfBlock::bytes() const
{
    // Index 0 holds the empty string, as real writers do.
    QList<QByteArray> strings = QList<QByteArray>{QByteArray()} + seeded;
    QHash<QByteArray, quint64> index;
    // Walking backwards lets the lowest index overwrite later ones, so a duplicate seeded entry
    // stays in the table but tags refer to its first occurrence. An empty tag string resolves to
    // 0.
    for (qsizetype i = strings.size() - 1; i >= 0; --i)
        index.insert(strings[i], quint64(i));
    auto indexOf = [&](const QByteArray& s) {
        auto it = index.find(s);
        if (it == index.end()) {
            it = index.insert(s, quint64(strings.size()));
            strings.append(s);
        }
        return *it;
    };
    // Turns 1e-7 degrees into nanodegrees, then into granularity units. With granularity 1000 and
    // no offset, 123 becomes 12300 / 1000 = 12; the division drops the remainder towards zero. The
    // product needs 64 bits.
    const auto stored = [](int e7, qint64 offset, qint64 gran) { return (qint64(e7) * 100 - offset) / gran; };

    QList<QByteArray> encoded;
    bool tablePlaced = false;
    qsizetype tableAt = 0;
    for (const part_t& part : parts) {
        if (std::holds_alternative<StringTableAt>(part)) {
            tablePlaced = true;
            // Counts the parts encoded so far, which is where the table will be inserted: a marker
            // after one granularity field gives 1.
            tableAt = encoded.size();
        } else if (const auto* fields = std::get_if<PbMessage>(&part)) {
            encoded.append(fields->data);
        } else if (const auto* dense = std::get_if<Dense>(&part)) {
            QList<qint64> ids, lats, lons;
            for (const PbfNode& n : dense->nodes) {
                ids.append(n.id);
                lats.append(stored(n.lat, latOff, gran));
                lons.append(stored(n.lon, lonOff, gran));
            }
            encoded.append(PbMessage().message(2, denseGroup(ids, lats, lons)).data);
        } else if (const auto* plain = std::get_if<Plain>(&part)) {
            PbMessage group;
            // Plain nodes carry absolute values, one message each, with no delta coding.
            for (const PbfNode& n : plain->nodes)
                group.message(1, PbMessage().sint(1, n.id).sint(8, stored(n.lat, latOff, gran)).sint(9, stored(n.lon, lonOff, gran)));
            encoded.append(PbMessage().message(2, group).data);
        } else if (const auto* ways = std::get_if<Ways>(&part)) {
            PbMessage group;
            for (const PbfWay& w : ways->ways) {
                QList<quint64> keys, vals;
                // Indexes are given out on first use, key before value: with nothing seeded,
                // highway=track takes 1 and 2, and later ways reuse them.
                for (const auto& [k, v] : w.tags) {
                    keys.append(indexOf(k));
                    vals.append(indexOf(v));
                }
                // A way without tags has no keys and values at all, as real
                // writers write it; GDAL's reader refuses them empty.
                PbMessage way = PbMessage().varint(1, quint64(w.id));
                if (!w.tags.isEmpty())
                    way.packedUint(2, keys).packedUint(3, vals);
                // Delta coding restarts with each way. Empty refs still write field 8 with zero
                // length.
                group.message(3, way.packedSint(8, deltas(w.refs)));
            }
            encoded.append(PbMessage().message(2, group).data);
        }
    }

    // Must follow the loop, since encoding the ways adds strings to the table.
    PbMessage table;
    for (const QByteArray& s : strings)
        table.bytes(1, s);
    encoded.insert(tablePlaced ? tableAt : 0, PbMessage().message(1, table).data);
    return encoded.join();
}

PbfWriter& PbfWriter::header(const PbfHeader& header)
{
    return blob("OSMHeader", pbfHeaderBlock(header));
}

PbfWriter& PbfWriter::block(const PbfBlock& block)
{
    return blob("OSMData", block.bytes());
}

PbfWriter& PbfWriter::blob(QByteArrayView type, QByteArrayView content, PbfCompression compression)
{
    return append(pbfFrame(type, pbfBlob(content, compression)));
}

PbfWriter& PbfWriter::append(QByteArrayView bytes)
{
    file += bytes;
    return *this;
}

bool PbfWriter::save(const QString& path) const
{
    QFile out(path);
    // A short write counts as failure, and the flush brings out errors that buffering would
    // otherwise hide until the file closes.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(file) == file.size() && out.flush();
}
