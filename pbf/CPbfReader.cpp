#include "CPbfReader.h"

#include <QCoreApplication>

#include <libdeflate.h>

#include <cstring>
#include <exception>
#include <memory>

namespace {

// Field numbers and wire types, from the published fileformat.proto and
// osmformat.proto of the OSM PBF format.
constexpr unsigned int kWireVarint = 0;
constexpr unsigned int kWireFixed64 = 1;
constexpr unsigned int kWireBytes = 2;
constexpr unsigned int kWireFixed32 = 5;

constexpr quint32 kBlobHeaderTypeString = 1;
constexpr quint32 kBlobHeaderDatasizeInt32 = 3;

constexpr quint32 kBlobRawBytes = 1;
constexpr quint32 kBlobRawSizeInt32 = 2;
constexpr quint32 kBlobZlibDataBytes = 3;
constexpr quint32 kBlobFirstOtherCompression = 4; // lzma_data, OBSOLETE_bzip2_data,
constexpr quint32 kBlobLastOtherCompression = 7;  // lz4_data, zstd_data

constexpr quint32 kHeaderBlockBboxMessage = 1;
constexpr quint32 kHeaderBlockRequiredFeaturesString = 4;
constexpr quint32 kHeaderBlockOptionalFeaturesString = 5;
constexpr quint32 kHeaderBlockWritingProgramString = 16;
constexpr quint32 kHeaderBlockSourceString = 17;
constexpr quint32 kHeaderBlockReplicationTimestampInt64 = 32;

constexpr quint32 kHeaderBBoxLeftSint64 = 1;
constexpr quint32 kHeaderBBoxRightSint64 = 2;
constexpr quint32 kHeaderBBoxTopSint64 = 3;
constexpr quint32 kHeaderBBoxBottomSint64 = 4;

constexpr quint32 kPrimitiveBlockStringTableMessage = 1;
constexpr quint32 kPrimitiveBlockGroupMessage = 2;
constexpr quint32 kPrimitiveBlockGranularityInt32 = 17;
constexpr quint32 kPrimitiveBlockLatOffsetInt64 = 19;
constexpr quint32 kPrimitiveBlockLonOffsetInt64 = 20;

constexpr quint32 kStringTableStringBytes = 1;

constexpr quint32 kGroupNodesMessage = 1;
constexpr quint32 kGroupDenseMessage = 2;
constexpr quint32 kGroupWaysMessage = 3;
constexpr quint32 kGroupRelationsMessage = 4;

constexpr quint32 kNodeIdSint64 = 1;
constexpr quint32 kNodeLatSint64 = 8;
constexpr quint32 kNodeLonSint64 = 9;

constexpr quint32 kDenseIdSint64Packed = 1;
constexpr quint32 kDenseLatSint64Packed = 8;
constexpr quint32 kDenseLonSint64Packed = 9;

constexpr quint32 kWayIdInt64 = 1;
constexpr quint32 kWayKeysUint32Packed = 2;
constexpr quint32 kWayValsUint32Packed = 3;
constexpr quint32 kWayRefsSint64Packed = 8;

// Limits that bound the memory of one blob.
constexpr quint32 kMaxBlobHeaderBytes = 65536;
constexpr quint64 kMaxBlobBytes = 67108864; // compressed Blob message and inflated block alike

constexpr long long kMaxLatitudeE7 = 900000000;
constexpr long long kMaxLongitudeE7 = 1800000000;

// A decoding failure. The message is a fixed text of the "CPbfReader"
// catalogue; it is translated where the failure is reported.
class CDecodeError : public std::exception
{
public:
    explicit CDecodeError(const char* message) noexcept : message(message) {}
    const char* what() const noexcept override { return message; }

private:
    const char* message;
};

[[noreturn, gnu::cold, gnu::noinline]] void fail(const char* message)
{
    throw CDecodeError(message);
}

QString translated(const char* message)
{
    return QCoreApplication::translate("CPbfReader", message);
}

// A read cursor over bytes it does not own.
struct CProtoBuf
{
    const char* pos;
    const char* end;

    CProtoBuf(const char* pos, const char* end) : pos(pos), end(end) {}
    explicit CProtoBuf(QByteArrayView bytes) : pos(bytes.data()), end(bytes.data() + bytes.size()) {}

    bool atEnd() const { return pos == end; }

    quint64 varint()
    {
        // With eight bytes at hand a varint of up to eight bytes is decoded
        // without a branch on its length: coordinate deltas vary between one
        // and three bytes, and mispredicting that was the hottest spot of a pass.
        if (end - pos >= 8) {
            quint64 word;
            std::memcpy(&word, pos, 8);
            const quint64 stops = ~word & 0x8080808080808080u;
            if (stops != 0) {
                const int bits = __builtin_ctzll(stops) + 1; // 8 per byte of the varint
                pos += bits / 8;
                quint64 x = bits == 64 ? word : word & ((quint64(1) << bits) - 1);
                // Close the gaps left by the continuation bits: 7-bit groups
                // to 14, 28 and 56 bits.
                x = ((x & 0x7f007f007f007f00u) >> 1) | (x & 0x007f007f007f007fu);
                x = ((x & 0x3fff00003fff0000u) >> 2) | (x & 0x00003fff00003fffu);
                x = ((x & 0x0fffffff00000000u) >> 4) | (x & 0x000000000fffffffu);
                return x;
            }
        }
        return longVarint();
    }

    QByteArrayView bytes()
    {
        const quint64 length = varint();
        if (quint64(end - pos) < length)
            fail(QT_TRANSLATE_NOOP("CPbfReader", "truncated field"));
        const QByteArrayView view(pos, qsizetype(length));
        pos += length;
        return view;
    }

    void skip(unsigned int wireType)
    {
        switch (wireType) {
        case kWireVarint:
            skipVarint();
            break;
        case kWireFixed64:
            advance(8);
            break;
        case kWireBytes:
            bytes();
            break;
        case kWireFixed32:
            advance(4);
            break;
        default:
            fail(QT_TRANSLATE_NOOP("CPbfReader", "unsupported wire type"));
        }
    }

private:
    quint64 longVarint()
    {
        const char* p = pos;
        quint64 result = 0;
        for (unsigned int shift = 0;; shift += 7) {
            if (shift == 70)
                fail(QT_TRANSLATE_NOOP("CPbfReader", "varint too long"));
            if (p == end)
                fail(QT_TRANSLATE_NOOP("CPbfReader", "truncated varint"));
            const uchar byte = uchar(*p++);
            // At shift 63 only the lowest payload bit still fits.
            result |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80)) {
                pos = p;
                return result;
            }
        }
    }

    void skipVarint()
    {
        const char* p = pos;
        for (int i = 0; i < 10; ++i) {
            if (p == end)
                fail(QT_TRANSLATE_NOOP("CPbfReader", "truncated varint"));
            if (!(uchar(*p++) & 0x80)) {
                pos = p;
                return;
            }
        }
        fail(QT_TRANSLATE_NOOP("CPbfReader", "varint too long"));
    }

    void advance(qsizetype n)
    {
        if (end - pos < n)
            fail(QT_TRANSLATE_NOOP("CPbfReader", "truncated field"));
        pos += n;
    }
};

struct fieldKey_t
{
    quint32 field;
    unsigned int wireType;
};

fieldKey_t readKey(CProtoBuf& pb)
{
    const quint64 key = pb.varint();
    return {quint32(key >> 3), unsigned(key & 7)};
}

long long zigzag(quint64 raw)
{
    return (long long)((raw >> 1) ^ (0 - (raw & 1)));
}

template <typename T, bool Zigzag>
T checked(CProtoBuf& pb);

template <>
unsigned int checked<unsigned int, false>(CProtoBuf& pb)
{
    const quint64 value = pb.varint();
    if (value > 4294967295u)
        fail(QT_TRANSLATE_NOOP("CPbfReader", "value out of range"));
    return unsigned(value);
}

template <typename T, bool Zigzag>
T readElement(CProtoBuf& pb)
{
    if constexpr (Zigzag)
        return T(zigzag(pb.varint()));
    else
        return checked<T, false>(pb);
}

// The number of bytes without continuation bit, eight at a time.
qsizetype countVarints(const char* p, const char* end)
{
    qsizetype count = 0;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        // Moves each end bit to the bottom of its byte and sums the bytes.
        count += qsizetype((((~word & 0x8080808080808080u) >> 7) * 0x0101010101010101u) >> 56);
    }
    for (; p != end; ++p)
        count += !(uchar(*p) & 0x80);
    return count;
}

template <typename T, bool Zigzag>
void readRepeated(CProtoBuf& pb, unsigned int wireType, QList<T>& out)
{
    switch (wireType) {
    case kWireVarint:
        out.append(readElement<T, Zigzag>(pb));
        break;
    case kWireBytes: {
        // Every element ends in the one byte without continuation bit, so the
        // run is counted first and decoded straight into place: appending one
        // by one was the hottest spot of a pass.
        CProtoBuf run(pb.bytes());
        const qsizetype count = countVarints(run.pos, run.end);
        const qsizetype first = out.size();
        out.resize(first + count);
        T* element = out.data() + first;
        for (qsizetype i = 0; i < count; ++i)
            element[i] = readElement<T, Zigzag>(run);
        // Only continuation bytes can be left: an element cut off by the run's end.
        if (!run.atEnd())
            run.varint();
        break;
    }
    default:
        // Fixed-width values are not ours to interpret; groups and 6/7 fail here.
        pb.skip(wireType);
    }
}

int toE7(long long offset, long long granularity, long long value, int maxDegrees)
{
    long long nanodegrees;
    if (__builtin_mul_overflow(granularity, value, &nanodegrees) || __builtin_add_overflow(nanodegrees, offset, &nanodegrees))
        fail(QT_TRANSLATE_NOOP("CPbfReader", "coordinate out of range"));
    const long long e7 = nanodegrees / 100;
    const long long limit = maxDegrees == 90 ? kMaxLatitudeE7 : kMaxLongitudeE7;
    if (e7 > limit || e7 < -limit)
        fail(QT_TRANSLATE_NOOP("CPbfReader", "coordinate out of range"));
    return int(e7);
}

// Delta-coded sums wrap around instead of overflowing: a hostile file gets
// odd ids, never undefined behaviour.
qint64 wrappingAdd(qint64 a, qint64 b)
{
    return qint64(quint64(a) + quint64(b));
}

// Reads exactly n bytes or fails with the given message, leaving the file
// after whatever could be read.
QByteArray readExactly(QFile& file, qint64 n, const char* truncated)
{
    QByteArray bytes(qsizetype(n), Qt::Uninitialized);
    if (file.read(bytes.data(), n) != n)
        fail(truncated);
    return bytes;
}

struct blob_t
{
    QByteArrayView raw;
    bool hasRaw = false;
    quint64 rawSize = 0;
    QByteArrayView zlibData;
    bool hasZlib = false;
    bool hasOtherCompression = false;
};

blob_t parseBlob(QByteArrayView bytes)
{
    blob_t blob;
    CProtoBuf pb(bytes);
    while (!pb.atEnd()) {
        const fieldKey_t key = readKey(pb);
        if (key.field == kBlobRawBytes && key.wireType == kWireBytes) {
            blob.raw = pb.bytes();
            blob.hasRaw = true;
        } else if (key.field == kBlobRawSizeInt32 && key.wireType == kWireVarint) {
            blob.rawSize = pb.varint();
        } else if (key.field == kBlobZlibDataBytes && key.wireType == kWireBytes) {
            blob.zlibData = pb.bytes();
            blob.hasZlib = true;
        } else {
            if (key.field >= kBlobFirstOtherCompression && key.field <= kBlobLastOtherCompression)
                blob.hasOtherCompression = true;
            pb.skip(key.wireType);
        }
    }
    return blob;
}

// The progress callable is the caller's code: an exception from it ends the
// pass with its message instead of leaving the reader.
bool reportProgress(const CPbfReader::progress_f& progress, qint64 offset, QString& error)
{
    try {
        return progress(offset);
    } catch (const std::exception& e) {
        error = translated(e.what());
        return false;
    }
}

struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One per thread: inflate is static and may run on several threads at once.
libdeflate_decompressor* decompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
    return d.get();
}

} // namespace

CPbfReader::CPbfReader(const QString& path) : file(path)
{
}

CPbfReader::~CPbfReader()
{
    file.close();
}

bool CPbfReader::open()
{
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // A reader whose header was refused reads no data afterwards.
    auto refuse = [this](const QString& message) {
        error = message;
        file.close();
        return false;
    };

    QByteArray type;
    QByteArray block;
    if (!nextBlob(type, block))
        return refuse(error.isEmpty() ? QCoreApplication::translate("CPbfReader", "The file is empty.") : error);
    if (type != "OSMHeader")
        return refuse(QCoreApplication::translate("CPbfReader", "Not an OSM PBF file: first block is '%1'").arg(QString::fromUtf8(type)));

    header_t parsed;
    try {
        parseHeaderBlock(block, parsed);
    } catch (const std::exception& e) {
        return refuse(QCoreApplication::translate("CPbfReader", "Broken OSM header: %1").arg(translated(e.what())));
    }

    if (parsed.requiredFeatures.contains(QStringLiteral("HistoricalInformation")))
        return refuse(QCoreApplication::translate("CPbfReader", "This is an OSM history file (.osh.pbf), it is not supported. "
                                                                "Please use a regular extract (.osm.pbf)."));
    static const QStringList supported{"OsmSchema-V0.6", "DenseNodes", "Sort.Type_then_ID"};
    for (const QString& feature : parsed.requiredFeatures) {
        if (!supported.contains(feature))
            return refuse(QCoreApplication::translate("CPbfReader", "Unsupported PBF feature: %1").arg(feature));
    }

    header = std::move(parsed);
    dataOffset = file.pos();
    return true;
}

bool CPbfReader::nextBlob(QByteArray& type, QByteArray& data)
{
    type.clear();
    data.clear();

    uchar length[4];
    const qint64 got = file.read(reinterpret_cast<char*>(length), 4);
    if (got <= 0) {
        if (got < 0 || file.error() != QFileDevice::NoError)
            error = QCoreApplication::translate("CPbfReader", "Failed to read at offset %1: %2").arg(file.pos()).arg(file.errorString());
        return false;
    }

    try {
        if (got < 4)
            fail(QT_TRANSLATE_NOOP("CPbfReader", "truncated block header"));
        const quint32 headerSize = quint32(length[0]) << 24 | quint32(length[1]) << 16 | quint32(length[2]) << 8 | length[3];
        if (headerSize > kMaxBlobHeaderBytes)
            fail(QT_TRANSLATE_NOOP("CPbfReader", "block header too large"));

        const QByteArray blobHeader = readExactly(file, headerSize, QT_TRANSLATE_NOOP("CPbfReader", "truncated block header"));
        quint64 dataSize = 0;
        CProtoBuf pb(blobHeader);
        while (!pb.atEnd()) {
            const fieldKey_t key = readKey(pb);
            if (key.field == kBlobHeaderTypeString && key.wireType == kWireBytes)
                type = pb.bytes().toByteArray();
            else if (key.field == kBlobHeaderDatasizeInt32 && key.wireType == kWireVarint)
                dataSize = pb.varint();
            else
                pb.skip(key.wireType);
        }
        if (dataSize > kMaxBlobBytes)
            fail(QT_TRANSLATE_NOOP("CPbfReader", "block too large"));

        const QByteArray blobBytes = readExactly(file, qint64(dataSize), QT_TRANSLATE_NOOP("CPbfReader", "truncated block"));
        const blob_t blob = parseBlob(blobBytes);
        if (blob.hasRaw) {
            data = blob.raw.toByteArray();
        } else if (blob.hasZlib) {
            if (blob.rawSize > kMaxBlobBytes)
                fail(QT_TRANSLATE_NOOP("CPbfReader", "block too large"));
            if (!inflate(blob.zlibData, qint64(blob.rawSize), data))
                fail(QT_TRANSLATE_NOOP("CPbfReader", "zlib decompression failed"));
        } else if (blob.hasOtherCompression) {
            fail(QT_TRANSLATE_NOOP("CPbfReader", "unsupported compression (only zlib is supported)"));
        }
        return true;
    } catch (const std::exception& e) {
        type.clear();
        data.clear();
        error = QCoreApplication::translate("CPbfReader", "Broken PBF file at offset %1: %2").arg(file.pos()).arg(translated(e.what()));
        return false;
    }
}

bool CPbfReader::inflate(QByteArrayView compressed, long long rawSize, QByteArray& out)
{
    out.clear();
    libdeflate_decompressor* d = decompressor();
    if (!d || rawSize < 0)
        return false;
    try {
        out = QByteArray(qsizetype(rawSize), Qt::Uninitialized);
    } catch (const std::exception&) {
        out.clear();
        return false;
    }
    // Without an actual-size output libdeflate succeeds only when the stream
    // fills the buffer exactly: shorter and longer streams both fail.
    if (libdeflate_zlib_decompress(d, compressed.data(), size_t(compressed.size()), out.data(), size_t(rawSize), nullptr)
        != LIBDEFLATE_SUCCESS) {
        out.clear();
        return false;
    }
    return true;
}

void CPbfReader::parseHeaderBlock(const QByteArray& block, header_t& header)
{
    CProtoBuf pb(block);
    while (!pb.atEnd()) {
        const fieldKey_t key = readKey(pb);
        if (key.field == kHeaderBlockBboxMessage && key.wireType == kWireBytes) {
            CProtoBuf bbox(pb.bytes());
            while (!bbox.atEnd()) {
                const fieldKey_t k = readKey(bbox);
                if (k.wireType != kWireVarint) {
                    bbox.skip(k.wireType);
                    continue;
                }
                const double degrees = double(zigzag(bbox.varint())) * 1e-9;
                switch (k.field) {
                case kHeaderBBoxLeftSint64: header.left = degrees; break;
                case kHeaderBBoxRightSint64: header.right = degrees; break;
                case kHeaderBBoxTopSint64: header.top = degrees; break;
                case kHeaderBBoxBottomSint64: header.bottom = degrees; break;
                default: break;
                }
            }
            header.hasBbox = true;
        } else if (key.field == kHeaderBlockRequiredFeaturesString && key.wireType == kWireBytes) {
            header.requiredFeatures.append(QString::fromUtf8(pb.bytes()));
        } else if (key.field == kHeaderBlockOptionalFeaturesString && key.wireType == kWireBytes) {
            header.optionalFeatures.append(QString::fromUtf8(pb.bytes()));
        } else if (key.field == kHeaderBlockWritingProgramString && key.wireType == kWireBytes) {
            header.writingProgram = QString::fromUtf8(pb.bytes());
        } else if (key.field == kHeaderBlockSourceString && key.wireType == kWireBytes) {
            header.source = QString::fromUtf8(pb.bytes());
        } else if (key.field == kHeaderBlockReplicationTimestampInt64 && key.wireType == kWireVarint) {
            header.replicationTimestamp = qint64(pb.varint());
        } else {
            pb.skip(key.wireType);
        }
    }
}

namespace {

// Walks a StringTable; with a list given, appends a copy of each string.
qsizetype readStringTable(QByteArrayView bytes, QList<QByteArray>* strings)
{
    qsizetype count = 0;
    CProtoBuf pb(bytes);
    while (!pb.atEnd()) {
        const fieldKey_t key = readKey(pb);
        if (key.field == kStringTableStringBytes && key.wireType == kWireBytes) {
            const QByteArrayView s = pb.bytes();
            if (strings)
                strings->append(s.toByteArray());
            ++count;
        } else {
            pb.skip(key.wireType);
        }
    }
    return count;
}

// What the first pass over a PrimitiveBlock collects for the second. The
// string tables are checked and counted while the block is scanned, but
// copied only when the first way needs them: node blocks never do.
struct block_t
{
    QList<QByteArrayView> tables;
    qsizetype stringCount = 0;
    qint64 granularity = 100;
    qint64 latOffset = 0;
    qint64 lonOffset = 0;
    QList<QByteArrayView> groups;

    const QList<QByteArray>& strings()
    {
        if (copied.size() != stringCount) {
            copied.reserve(stringCount);
            for (QByteArrayView table : std::as_const(tables))
                readStringTable(table, &copied);
        }
        return copied;
    }

private:
    QList<QByteArray> copied;
};

void scanBlock(const QByteArray& bytes, block_t& block)
{
    CProtoBuf pb(bytes);
    while (!pb.atEnd()) {
        const fieldKey_t key = readKey(pb);
        if (key.field == kPrimitiveBlockStringTableMessage && key.wireType == kWireBytes) {
            const QByteArrayView table = pb.bytes();
            block.tables.append(table);
            block.stringCount += readStringTable(table, nullptr);
        } else if (key.field == kPrimitiveBlockGroupMessage && key.wireType == kWireBytes) {
            block.groups.append(pb.bytes());
        } else if (key.field == kPrimitiveBlockGranularityInt32 && key.wireType == kWireVarint) {
            block.granularity = qint64(pb.varint());
        } else if (key.field == kPrimitiveBlockLatOffsetInt64 && key.wireType == kWireVarint) {
            block.latOffset = qint64(pb.varint());
        } else if (key.field == kPrimitiveBlockLonOffsetInt64 && key.wireType == kWireVarint) {
            block.lonOffset = qint64(pb.varint());
        } else {
            pb.skip(key.wireType);
        }
    }
}

void parseNode(QByteArrayView bytes, const block_t& block, const CPbfReader::node_f& onNode)
{
    qint64 id = 0;
    qint64 lat = 0;
    qint64 lon = 0;
    CProtoBuf pb(bytes);
    while (!pb.atEnd()) {
        const fieldKey_t key = readKey(pb);
        if (key.wireType == kWireVarint && key.field == kNodeIdSint64)
            id = zigzag(pb.varint());
        else if (key.wireType == kWireVarint && key.field == kNodeLatSint64)
            lat = zigzag(pb.varint());
        else if (key.wireType == kWireVarint && key.field == kNodeLonSint64)
            lon = zigzag(pb.varint());
        else
            pb.skip(key.wireType);
    }
    const int latE7 = toE7(block.latOffset, block.granularity, lat, 90);
    const int lonE7 = toE7(block.lonOffset, block.granularity, lon, 180);
    onNode(id, latE7, lonE7);
}

// The three lists are reused from one DenseNodes to the next.
struct dense_t
{
    QList<long long> ids;
    QList<long long> lats;
    QList<long long> lons;
};

void parseDenseNodes(QByteArrayView bytes, const block_t& block, dense_t& dense, const CPbfReader::node_f& onNode)
{
    dense.ids.clear();
    dense.lats.clear();
    dense.lons.clear();
    CProtoBuf pb(bytes);
    while (!pb.atEnd()) {
        const fieldKey_t key = readKey(pb);
        if (key.field == kDenseIdSint64Packed)
            readRepeated<long long, true>(pb, key.wireType, dense.ids);
        else if (key.field == kDenseLatSint64Packed)
            readRepeated<long long, true>(pb, key.wireType, dense.lats);
        else if (key.field == kDenseLonSint64Packed)
            readRepeated<long long, true>(pb, key.wireType, dense.lons);
        else
            pb.skip(key.wireType);
    }
    if (dense.lats.size() != dense.ids.size() || dense.lons.size() != dense.lats.size())
        fail(QT_TRANSLATE_NOOP("CPbfReader", "inconsistent dense nodes"));

    // Read-only pointers: indexing the lists would test for sharing every time.
    const long long* ids = dense.ids.constData();
    const long long* lats = dense.lats.constData();
    const long long* lons = dense.lons.constData();
    qint64 id = 0;
    qint64 lat = 0;
    qint64 lon = 0;
    for (qsizetype i = 0, n = dense.ids.size(); i < n; ++i) {
        id = wrappingAdd(id, ids[i]);
        lat = wrappingAdd(lat, lats[i]);
        lon = wrappingAdd(lon, lons[i]);
        const int latE7 = toE7(block.latOffset, block.granularity, lat, 90);
        const int lonE7 = toE7(block.lonOffset, block.granularity, lon, 180);
        onNode(id, latE7, lonE7);
    }
}

void parseWay(QByteArrayView bytes, block_t& block, CPbfReader::way_t& way, const CPbfReader::way_f& onWay)
{
    way.id = 0;
    way.keys.clear();
    way.vals.clear();
    way.refs.clear();
    CProtoBuf pb(bytes);
    while (!pb.atEnd()) {
        const fieldKey_t key = readKey(pb);
        if (key.field == kWayIdInt64 && key.wireType == kWireVarint)
            way.id = qint64(pb.varint());
        else if (key.field == kWayKeysUint32Packed)
            readRepeated<unsigned int, false>(pb, key.wireType, way.keys);
        else if (key.field == kWayValsUint32Packed)
            readRepeated<unsigned int, false>(pb, key.wireType, way.vals);
        else if (key.field == kWayRefsSint64Packed)
            readRepeated<long long, true>(pb, key.wireType, way.refs);
        else
            pb.skip(key.wireType);
    }
    if (way.keys.size() != way.vals.size())
        fail(QT_TRANSLATE_NOOP("CPbfReader", "inconsistent way tags"));

    qint64* refs = way.refs.data();
    for (qsizetype i = 1; i < way.refs.size(); ++i)
        refs[i] = wrappingAdd(refs[i], refs[i - 1]);

    const quint32 stringCount = quint32(block.stringCount);
    for (quint32 k : std::as_const(way.keys)) {
        if (k >= stringCount)
            fail(QT_TRANSLATE_NOOP("CPbfReader", "string index out of range"));
    }
    for (quint32 v : std::as_const(way.vals)) {
        if (v >= stringCount)
            fail(QT_TRANSLATE_NOOP("CPbfReader", "string index out of range"));
    }
    onWay(way, block.strings());
}

} // namespace

bool CPbfReader::parsePrimitiveBlock(const QByteArray& bytes, int what, const node_f& onNode, const way_f& onWay)
{
    if (bytes.isEmpty())
        return false;

    block_t block;
    scanBlock(bytes, block);

    const bool readNodes = what & eReadNodes;
    const bool readWays = what & eReadWays;
    bool hasWaysOrRelations = false;
    dense_t dense;
    way_t way;
    for (QByteArrayView group : std::as_const(block.groups)) {
        CProtoBuf pb(group);
        while (!pb.atEnd()) {
            const fieldKey_t key = readKey(pb);
            if (key.field == kGroupNodesMessage && key.wireType == kWireBytes && readNodes) {
                parseNode(pb.bytes(), block, onNode);
            } else if (key.field == kGroupDenseMessage && key.wireType == kWireBytes && readNodes) {
                parseDenseNodes(pb.bytes(), block, dense, onNode);
            } else if (key.field == kGroupWaysMessage && key.wireType == kWireBytes && readWays) {
                parseWay(pb.bytes(), block, way, onWay);
                hasWaysOrRelations = true;
            } else {
                if (key.field == kGroupWaysMessage || key.field == kGroupRelationsMessage)
                    hasWaysOrRelations = true;
                pb.skip(key.wireType);
            }
        }
    }
    return hasWaysOrRelations;
}

bool CPbfReader::readData(int what, const node_f& onNode, const way_f& onWay, const progress_f& progress)
{
    if (!file.isOpen() || !file.seek(dataOffset)) {
        error = QCoreApplication::translate("CPbfReader", "PBF file is not open");
        return false;
    }

    // In a file sorted by type no node follows a block with ways or relations.
    const QString sorted = QStringLiteral("Sort.Type_then_ID");
    const bool endAfterNodes = what == eReadNodes
        && (header.requiredFeatures.contains(sorted) || header.optionalFeatures.contains(sorted));

    QByteArray type;
    QByteArray block;
    for (;;) {
        // End of file and failure both end nextBlob; only a failure sets
        // error, which may still hold the text of an earlier failure.
        const QString earlier = std::exchange(error, QString());
        if (!nextBlob(type, block)) {
            if (error.isEmpty()) {
                error = earlier;
                return true;
            }
            return false;
        }
        error = earlier;

        bool hasWaysOrRelations = false;
        if (type == "OSMData") {
            try {
                hasWaysOrRelations = parsePrimitiveBlock(block, what, onNode, onWay);
            } catch (const std::exception& e) {
                error = QCoreApplication::translate("CPbfReader", "Broken PBF data block before offset %1: %2")
                            .arg(file.pos())
                            .arg(translated(e.what()));
                return false;
            }
        }
        QString progressError;
        if (progress && !reportProgress(progress, file.pos(), progressError)) {
            error = progressError.isEmpty() ? QCoreApplication::translate("CPbfReader", "aborted") : progressError;
            return false;
        }
        if (endAfterNodes && hasWaysOrRelations)
            return true;
    }
}
