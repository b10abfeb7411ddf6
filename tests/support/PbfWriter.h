#ifndef PBFWRITER_H
#define PBFWRITER_H

// A small OSM PBF writer for test fixtures. It writes exactly what it is told,
// including files no real writer would produce, so that every fixture, good or
// broken, is a few readable lines in the test that needs it.
//
//     PbfWriter w;
//     w.header().denseNodes({{1, 515000000, -1000000}}).ways({{7, {1, 2}, {{"highway", "track"}}}});
//     w.save(path);

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <variant>

// ---- Protocol-buffer encoding ----------------------------------------------

enum PbWireType { eWireVarint = 0, eWireFixed64 = 1, eWireBytes = 2, eWireFixed32 = 5 };

QByteArray pbVarint(quint64 value);
quint64 pbZigzag(qint64 value);
QByteArray pbKey(quint32 field, unsigned int wireType);

// One protocol-buffer message, fields appended in call order. raw() appends
// arbitrary bytes, for keys with odd wire types or truncated values.
class PbMessage
{
public:
    PbMessage& varint(quint32 field, quint64 value);
    PbMessage& sint(quint32 field, qint64 value);
    PbMessage& bytes(quint32 field, QByteArrayView value);
    PbMessage& message(quint32 field, const PbMessage& nested) { return bytes(field, nested.data); }
    PbMessage& packedSint(quint32 field, const QList<qint64>& values);
    PbMessage& packedUint(quint32 field, const QList<quint64>& values);
    PbMessage& fixed64(quint32 field, quint64 value);
    PbMessage& fixed32(quint32 field, quint32 value);
    PbMessage& raw(QByteArrayView bytes);

    QByteArray data;
};

// ---- Blobs -------------------------------------------------------------------

enum class PbfCompression {
    eNone, // field 1 raw
    eZlib, // fields 2 raw_size and 3 zlib_data
    eLz4, // fields 2 raw_size and 6 lz4_data holding the block as it is
};

// zlib stream (RFC 1950) of the bytes.
QByteArray pbfZlib(QByteArrayView data);
// The Blob message that carries a block.
QByteArray pbfBlob(QByteArrayView block, PbfCompression compression);
// A framed blob: 4-byte big-endian length, BlobHeader (type, datasize), Blob message.
QByteArray pbfFrame(QByteArrayView type, QByteArrayView blobMessage);

// ---- OSM content -------------------------------------------------------------

struct PbfNode
{
    qint64 id = 0;
    int lat = 0; // 1e-7 degree
    int lon = 0;
};

struct PbfWay
{
    qint64 id = 0;
    QList<qint64> refs;
    QList<QPair<QByteArray, QByteArray>> tags;
};

struct PbfHeader
{
    bool hasBbox = false;
    qint64 left = 0; // nanodegrees, as stored
    qint64 right = 0;
    qint64 top = 0;
    qint64 bottom = 0;
    QStringList requiredFeatures = {"OsmSchema-V0.6", "DenseNodes"};
    QStringList optionalFeatures;
    QString writingProgram = "pbfwriter";
    QString source;
    qint64 replicationTimestamp = 0; // 0: field left out
};

QByteArray pbfHeaderBlock(const PbfHeader& header);

// One PrimitiveBlock. Fields are written in call order; the string table,
// collected from the tags of all ways, goes first unless stringTable() places
// it elsewhere. Node coordinates are converted with the block's final
// granularity and offsets, wherever those fields end up in the block.
class PbfBlock
{
public:
    PbfBlock& stringTable();
    // Entries of the string table right after the empty entry 0, before the
    // tags of the ways; crafted groups refer to them by index from 1 on.
    PbfBlock& strings(const QList<QByteArray>& entries);
    PbfBlock& granularity(qint64 nanodegrees);
    PbfBlock& latOffset(qint64 nanodegrees);
    PbfBlock& lonOffset(qint64 nanodegrees);
    // Each call is one PrimitiveGroup.
    PbfBlock& denseNodes(const QList<PbfNode>& nodes);
    PbfBlock& nodes(const QList<PbfNode>& nodes);
    PbfBlock& ways(const QList<PbfWay>& ways);
    // A DenseNodes group of stored (not E7) values, given absolute; the
    // writer applies the delta coding. The lists may differ in length.
    PbfBlock& denseStored(const QList<qint64>& ids, const QList<qint64>& lats, const QList<qint64>& lons);
    // Any PrimitiveGroup, written as it is.
    PbfBlock& group(const PbMessage& group);
    // Any field of the PrimitiveBlock.
    PbfBlock& field(const PbMessage& fields);

    QByteArray bytes() const;

private:
    struct StringTableAt
    {};
    struct Dense
    {
        QList<PbfNode> nodes;
    };
    struct Plain
    {
        QList<PbfNode> nodes;
    };
    struct Ways
    {
        QList<PbfWay> ways;
    };
    using part_t = std::variant<StringTableAt, PbMessage, Dense, Plain, Ways>;

    QList<part_t> parts;
    QList<QByteArray> seeded;
    qint64 gran = 100;
    qint64 latOff = 0;
    qint64 lonOff = 0;
};

// A whole file, blob after blob.
class PbfWriter
{
public:
    explicit PbfWriter(PbfCompression compression = PbfCompression::eZlib)
        : compression(compression)
    {}

    PbfWriter& header(const PbfHeader& header = {});
    PbfWriter& block(const PbfBlock& block);
    // Each a data blob with one block of one group.
    PbfWriter& denseNodes(const QList<PbfNode>& nodes) { return block(PbfBlock().denseNodes(nodes)); }
    PbfWriter& nodes(const QList<PbfNode>& nodes) { return block(PbfBlock().nodes(nodes)); }
    PbfWriter& ways(const QList<PbfWay>& ways) { return block(PbfBlock().ways(ways)); }
    // A blob of any type with any content.
    PbfWriter& blob(QByteArrayView type, QByteArrayView content, PbfCompression compression);
    PbfWriter& blob(QByteArrayView type, QByteArrayView content) { return blob(type, content, compression); }
    // Bytes appended to the file as they are.
    PbfWriter& append(QByteArrayView bytes);

    const QByteArray& bytes() const { return file; }
    bool save(const QString& path) const;

private:
    PbfCompression compression;
    QByteArray file;
};

#endif // PBFWRITER_H
