#include "CPbfReader.h"

#include "CEchoedText.h"

#include <QCoreApplication>

#include <libdeflate.h>

#include <cstring>
#include <exception>
#include <memory>
#include <new>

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
constexpr quint32 kBlobLastOtherCompression = 7; // lz4_data, zstd_data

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
// Fifty times what the OSM API lets a way have. A run of zero deltas costs a
// byte a reference, so without a bound one block of 64 MB would ask for half
// a gigabyte of decoded references, and the build for more.
constexpr qsizetype kMaxWayRefs = 100000;

constexpr long long kMaxLatitudeE7 = 900000000;
constexpr long long kMaxLongitudeE7 = 1800000000;

// A decoding failure. The message is a fixed text of the "CPbfReader"
// catalogue; it is translated where the failure is reported.
class CDecodeError : public std::exception
{
public:
    explicit CDecodeError(const char* message) noexcept
        : message(message)
    {}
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

// An allocation that failed says nothing about the file: it gets a text of
// its own instead of the one for broken data.
QString outOfMemory(qint64 offset)
{
    return QCoreApplication::translate("CPbfReader", "Out of memory reading the PBF file at offset %1.").arg(offset);
}

// A read cursor over bytes it does not own.
struct CProtoBuf
{
    const char* pos;
    const char* end;

    CProtoBuf(const char* pos, const char* end)
        : pos(pos)
        , end(end)
    {}
    explicit CProtoBuf(QByteArrayView bytes)
        : pos(bytes.data())
        , end(bytes.data() + bytes.size())
    {}

    bool atEnd() const { return pos == end; }

    quint64 varint()
    {
        // Keys and lengths mostly fit into one byte: decoded inline.
        if (pos != end && !(uchar(*pos) & 0x80))
            return uchar(*pos++);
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
        case kWireVarint: skipVarint(); break;
        case kWireFixed64: advance(8); break;
        case kWireBytes: bytes(); break;
        case kWireFixed32: advance(4); break;
        default: fail(QT_TRANSLATE_NOOP("CPbfReader", "unsupported wire type"));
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

unsigned int inRange32(quint64 value)
{
    if (value > 4294967295u)
        fail(QT_TRANSLATE_NOOP("CPbfReader", "value out of range"));
    return unsigned(value);
}

template <typename T, bool Zigzag>
T checked(CProtoBuf& pb);

template <>
unsigned int checked<unsigned int, false>(CProtoBuf& pb)
{
    return inRange32(pb.varint());
}

// The number of elements of a packed run. It raises what decoding the
// elements one by one would raise, so that a run it accepts can be decoded
// without any test (DenseNodes are delivered while their runs are decoded): every element ends in the one byte without continuation
// bit, so the elements are those bytes, eight tested at a time. An element
// with ten continuation bytes is too long; continuation bytes at the end of
// the run are an element cut off.
qsizetype countRun(QByteArrayView run)
{
    const char* p = run.data();
    const char* end = p + run.size();
    qsizetype count = 0;
    int continued = 0; // continuation bytes since the last element ended
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        const quint64 ends = ~word & 0x8080808080808080u;
        if (ends == 0) {
            continued += 8;
            if (continued >= 10)
                fail(QT_TRANSLATE_NOOP("CPbfReader", "varint too long"));
            continue;
        }
        if (continued + __builtin_ctzll(ends) / 8 >= 10)
            fail(QT_TRANSLATE_NOOP("CPbfReader", "varint too long"));
        // Moves each end bit to the bottom of its byte and sums the bytes.
        count += qsizetype(((ends >> 7) * 0x0101010101010101u) >> 56);
        continued = __builtin_clzll(ends) / 8;
    }
    for (; p != end; ++p) {
        if (!(uchar(*p) & 0x80)) {
            ++count;
            continued = 0;
        } else if (++continued == 10) {
            fail(QT_TRANSLATE_NOOP("CPbfReader", "varint too long"));
        }
    }
    if (continued > 0)
        fail(QT_TRANSLATE_NOOP("CPbfReader", "truncated varint"));
    return count;
}

// One element of a run that countRun() accepted, no test needed. The
// one-byte case is most ids and tag indexes.
quint64 runVarint(const uchar*& p)
{
    quint64 byte = *p++;
    if (!(byte & 0x80))
        return byte;
    quint64 value = byte & 0x7f;
    for (unsigned int shift = 7; byte & 0x80; shift += 7) {
        byte = *p++;
        // At shift 63 only the lowest payload bit still fits.
        value |= (byte & 0x7f) << shift;
    }
    return value;
}

template <typename T, bool Zigzag>
T element(quint64 raw)
{
    if constexpr (Zigzag)
        return T(zigzag(raw));
    else
        return T(inRange32(raw));
}

template <typename T, bool Zigzag>
void readRepeated(CProtoBuf& pb, unsigned int wireType, QList<T>& out)
{
    switch (wireType) {
    case kWireVarint:
        if constexpr (Zigzag)
            out.append(T(zigzag(pb.varint())));
        else
            out.append(checked<T, false>(pb));
        break;
    case kWireBytes: {
        // Decoded straight into place: every element takes at least one
        // byte, so the list grows once by the run's length and is cut back
        // to what the run held. Measured faster than counting first for the
        // short runs of ways.
        const QByteArrayView run = pb.bytes();
        const qsizetype first = out.size();
        out.resize(first + run.size());
        T* decoded = out.data() + first;
        CProtoBuf cursor(run);
        qsizetype count = 0;
        while (!cursor.atEnd())
            decoded[count++] = element<T, Zigzag>(cursor.varint());
        out.resize(first + count);
        break;
    }
    default:
        // Fixed-width values are not ours to interpret; groups and 6/7 fail here.
        pb.skip(wireType);
    }
}

[[gnu::noinline]] int scaledToE7(long long offset, long long granularity, long long value, long long limit)
{
    long long nanodegrees;
    if (__builtin_mul_overflow(granularity, value, &nanodegrees) || __builtin_add_overflow(nanodegrees, offset, &nanodegrees))
        fail(QT_TRANSLATE_NOOP("CPbfReader", "coordinate out of range"));
    const long long e7 = nanodegrees / 100;
    if (e7 > limit || e7 < -limit)
        fail(QT_TRANSLATE_NOOP("CPbfReader", "coordinate out of range"));
    return int(e7);
}

// Called twice per node, so the usual block, granularity 100 and no offset,
// is decided inline: the value is kept as it is, and past the limit it fails
// as the product would.
inline int toE7(long long offset, long long granularity, long long value, int maxDegrees)
{
    const long long limit = maxDegrees == 90 ? kMaxLatitudeE7 : kMaxLongitudeE7;
    if (granularity != 100 || offset != 0)
        return scaledToE7(offset, granularity, value, limit);
    if (value > limit || value < -limit)
        fail(QT_TRANSLATE_NOOP("CPbfReader", "coordinate out of range"));
    return int(value);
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
    } catch (const std::bad_alloc&) {
        error = outOfMemory(offset);
        return false;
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

// Fills `out`, sized by the caller, with the zlib stream.
bool inflateInto(QByteArrayView compressed, QByteArray& out)
{
    libdeflate_decompressor* d = decompressor();
    // Without an actual-size output libdeflate succeeds only when the stream
    // fills the buffer exactly: shorter and longer streams both fail.
    if (!d
        || libdeflate_zlib_decompress(d, compressed.data(), size_t(compressed.size()), out.data(), size_t(out.size()), nullptr)
               != LIBDEFLATE_SUCCESS) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace

CPbfReader::CPbfReader(const QString& path)
    : file(path)
{}

CPbfReader::~CPbfReader()
{
    file.close();
}

bool CPbfReader::open()
{
    if (!file.open(QIODevice::ReadOnly)) {
        error =
            QCoreApplication::translate("CPbfReader", "Failed to read %1: %2").arg(CEchoedText::of(file.fileName()), file.errorString());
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
        return refuse(QCoreApplication::translate("CPbfReader", "Not an OSM PBF file: first block is '%1'")
                          .arg(CEchoedText::of(QString::fromUtf8(type))));

    header_t parsed;
    try {
        parseHeaderBlock(block, parsed);
    } catch (const std::bad_alloc&) {
        return refuse(outOfMemory(file.pos()));
    } catch (const std::exception& e) {
        return refuse(QCoreApplication::translate("CPbfReader", "Broken OSM header: %1").arg(translated(e.what())));
    }

    if (parsed.requiredFeatures.contains(QStringLiteral("HistoricalInformation")))
        return refuse(QCoreApplication::translate("CPbfReader", "This is an OSM history file (.osh.pbf), it is not supported. "
                                                                "Please use a regular extract (.osm.pbf)."));
    static const QStringList supported{"OsmSchema-V0.6", "DenseNodes", "Sort.Type_then_ID"};
    for (const QString& feature : parsed.requiredFeatures) {
        if (!supported.contains(feature))
            return refuse(QCoreApplication::translate("CPbfReader", "Unsupported PBF feature: %1").arg(CEchoedText::of(feature)));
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
            error = QCoreApplication::translate("CPbfReader", "Failed to read %1 at offset %2: %3")
                        .arg(CEchoedText::of(file.fileName()), QString::number(file.pos()), file.errorString());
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
            // Allocated here, not in inflate(), so that a failed allocation
            // is reported as one and not as a broken stream.
            data = QByteArray(qsizetype(blob.rawSize), Qt::Uninitialized);
            if (!inflateInto(blob.zlibData, data))
                fail(QT_TRANSLATE_NOOP("CPbfReader", "zlib decompression failed"));
        } else if (blob.hasOtherCompression) {
            fail(QT_TRANSLATE_NOOP("CPbfReader", "unsupported compression (only zlib is supported)"));
        }
        return true;
    } catch (const std::bad_alloc&) {
        type.clear();
        data.clear();
        error = outOfMemory(file.pos());
        return false;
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
    if (rawSize < 0)
        return false;
    try {
        out = QByteArray(qsizetype(rawSize), Qt::Uninitialized);
    } catch (const std::exception&) {
        out.clear();
        return false;
    }
    return inflateInto(compressed, out);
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

// Delivers the nodes of a DenseNodes. Its three fields are checked and
// counted first, so that a fault keeps every node of it undelivered. The
// usual message holds each field once, packed: those runs are decoded as the
// nodes are delivered. Anything else is decoded into lists first.
void parseDenseNodes(QByteArrayView bytes, const block_t& block, const CPbfReader::node_f& onNode)
{
    constexpr quint32 fields[3] = {kDenseIdSint64Packed, kDenseLatSint64Packed, kDenseLonSint64Packed};
    QByteArrayView runs[3];
    qsizetype counts[3] = {0, 0, 0};
    int occurrences[3] = {0, 0, 0};
    bool onlyPacked = true;
    CProtoBuf pb(bytes);
    while (!pb.atEnd()) {
        const fieldKey_t key = readKey(pb);
        const int k = key.field == fields[0] ? 0 : key.field == fields[1] ? 1 : key.field == fields[2] ? 2 : -1;
        if (k < 0) {
            pb.skip(key.wireType);
            continue;
        }
        ++occurrences[k];
        if (key.wireType == kWireBytes) {
            runs[k] = pb.bytes();
            counts[k] += countRun(runs[k]);
            continue;
        }
        onlyPacked = false;
        if (key.wireType == kWireVarint) {
            pb.varint();
            ++counts[k];
        } else {
            pb.skip(key.wireType);
        }
    }
    if (counts[1] != counts[0] || counts[2] != counts[1])
        fail(QT_TRANSLATE_NOOP("CPbfReader", "inconsistent dense nodes"));

    // Copies the callable cannot touch, so they stay in registers across its calls.
    const qint64 granularity = block.granularity;
    const qint64 latOffset = block.latOffset;
    const qint64 lonOffset = block.lonOffset;
    qint64 id = 0;
    qint64 lat = 0;
    qint64 lon = 0;
    const auto deliver = [&](long long idDelta, long long latDelta, long long lonDelta) {
        id = wrappingAdd(id, idDelta);
        lat = wrappingAdd(lat, latDelta);
        lon = wrappingAdd(lon, lonDelta);
        const int latE7 = toE7(latOffset, granularity, lat, 90);
        const int lonE7 = toE7(lonOffset, granularity, lon, 180);
        onNode(id, latE7, lonE7);
    };

    if (onlyPacked && occurrences[0] <= 1 && occurrences[1] <= 1 && occurrences[2] <= 1) {
        const uchar* ids = reinterpret_cast<const uchar*>(runs[0].data());
        const uchar* lats = reinterpret_cast<const uchar*>(runs[1].data());
        const uchar* lons = reinterpret_cast<const uchar*>(runs[2].data());
        for (qsizetype i = 0; i < counts[0]; ++i) {
            const long long idDelta = zigzag(runVarint(ids));
            const long long latDelta = zigzag(runVarint(lats));
            deliver(idDelta, latDelta, zigzag(runVarint(lons)));
        }
        return;
    }

    QList<long long> lists[3];
    pb = CProtoBuf(bytes);
    while (!pb.atEnd()) {
        const fieldKey_t key = readKey(pb);
        const int k = key.field == fields[0] ? 0 : key.field == fields[1] ? 1 : key.field == fields[2] ? 2 : -1;
        if (k >= 0)
            readRepeated<long long, true>(pb, key.wireType, lists[k]);
        else
            pb.skip(key.wireType);
    }
    for (qsizetype i = 0; i < counts[0]; ++i)
        deliver(lists[0][i], lists[1][i], lists[2][i]);
}

// Bounded before a packed run is decoded, since decoding takes 8 bytes for
// each byte of zero deltas.
void readRefs(CProtoBuf& pb, unsigned int wireType, QList<qint64>& refs)
{
    if (wireType == kWireBytes) {
        CProtoBuf ahead = pb;
        const QByteArrayView run = ahead.bytes();
        if (refs.size() + run.size() > kMaxWayRefs && refs.size() + countRun(run) > kMaxWayRefs)
            fail(QT_TRANSLATE_NOOP("CPbfReader", "way with more than 100000 node references"));
    }
    readRepeated<long long, true>(pb, wireType, refs);
    if (refs.size() > kMaxWayRefs)
        fail(QT_TRANSLATE_NOOP("CPbfReader", "way with more than 100000 node references"));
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
            readRefs(pb, key.wireType, way.refs);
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
    way_t way;
    for (QByteArrayView group : std::as_const(block.groups)) {
        CProtoBuf pb(group);
        while (!pb.atEnd()) {
            const fieldKey_t key = readKey(pb);
            if (key.field == kGroupNodesMessage && key.wireType == kWireBytes && readNodes) {
                parseNode(pb.bytes(), block, onNode);
            } else if (key.field == kGroupDenseMessage && key.wireType == kWireBytes && readNodes) {
                parseDenseNodes(pb.bytes(), block, onNode);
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
    const bool endAfterNodes = what == eReadNodes && (header.requiredFeatures.contains(sorted) || header.optionalFeatures.contains(sorted));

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
            } catch (const std::bad_alloc&) {
                error = outOfMemory(file.pos());
                return false;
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
