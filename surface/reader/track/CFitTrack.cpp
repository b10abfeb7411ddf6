#include "CFitTrack.h"

#include "CTrackFile.h"

#include <array>
#include <limits>

namespace {

// Numbers and sizes from the FIT protocol and its profile.
constexpr qsizetype kHeaderSizeNoCrc = 12; // bytes; 14 with the header's CRC
constexpr qsizetype kHeaderCrcAt = 12;
constexpr qsizetype kDataSizeAt = 4;
constexpr qsizetype kSignatureAt = 8;
constexpr qsizetype kCrcSize = 2;
constexpr quint8 kCompressedTimestamp = 0x80; // record header: data message, local type in bits 5-6
constexpr quint8 kDefinition = 0x40; // record header: definition message, local type in bits 0-3
constexpr quint8 kDeveloperData = 0x20; // definition header: developer fields follow the fields
constexpr int kLocalTypes = 16;
constexpr quint16 kMessageRecord = 20;
constexpr quint8 kFieldPositionLat = 0; // of a record
constexpr quint8 kFieldPositionLong = 1; // of a record
constexpr quint8 kFieldAltitude = 2; // of a record: uint16, metres * 5 + 500
constexpr quint8 kFieldEnhancedAltitude = 78; // of a record: uint32, metres * 5 + 500
constexpr quint8 kFieldTimestamp = 253; // of any message: uint32, seconds since kFitEpoch
constexpr quint16 kMessageSession = 18;
constexpr quint16 kMessageCourse = 31;
constexpr quint8 kFieldCourseName = 5;
constexpr quint8 kBaseTypeSint32 = 0x05; // the base type's number, bits 0-4
constexpr quint8 kBaseTypeString = 0x07;
constexpr quint8 kBaseTypeUint16 = 0x04;
constexpr quint8 kBaseTypeUint32 = 0x06;
constexpr quint8 kBaseTypeNumberMask = 0x1F;
constexpr qint32 kInvalidSint32 = 0x7FFFFFFF;
constexpr double kDegreesPerSemicircle = 180.0 / 2147483648.0;
constexpr quint32 kInvalidUint16 = 0xFFFF;
constexpr quint32 kInvalidUint32 = 0xFFFFFFFF;
constexpr double kFitEpoch = 631065600.0; // 1989-12-31T00:00:00Z, in seconds since 1970
// Timestamps below this count from the device's power-on, not in UTC.
constexpr quint32 kFirstUtcTimestamp = 0x10000000;
constexpr quint32 kTimeOffsetMask = 0x1F; // of a compressed timestamp header
constexpr double kAltitudeScale = 5.0;
constexpr double kAltitudeOffset = 500.0;

// A fault in the file: where it is and what it is.
struct fault_t
{
    // Counted from the start of the whole data, also for a fault in a later file of a chain.
    qint64 offset;
    QString message;
};

// The layout of one local message type, as its definition gives it.
struct definition_t
{
    bool defined = false;
    bool bigEndian = false;
    quint16 global = 0;
    qsizetype size = 0; // bytes of a data message after its header
    qsizetype latAt = -1; // offsets into a data message, -1 when absent
    qsizetype lonAt = -1;
    qsizetype nameAt = -1;
    qsizetype nameSize = 0;
    qsizetype timeAt = -1;
    qsizetype altitudeAt = -1;
    qsizetype enhancedAltitudeAt = -1;
};

// Reads a FIT file's bytes; every read is checked against the end of the
// part being read before the cursor moves, and a fault throws.
class CFitDecoder
{
public:
    CFitDecoder(const QByteArray& data, CTrackFormat::track_t& track)
        : data(data)
        , track(track)
    {}

    // Each file of a chain, and each session of a file, is a line of its
    // own: a device records one activity after another, and the way from
    // the end of one to the start of the next was not travelled.
    void decode()
    {
        qsizetype at = 0;
        do {
            at = decodeFile(at);
            endLine();
        } while (at < data.size());
    }

private:
    quint8 byteAt(qsizetype at) const { return quint8(data[at]); }

    // Puts together up to four bytes without a bounds check of its own; callers check the range
    // first. The bytes 12 34 (hex) give 0x3412 in little-endian order and 0x1234 in big-endian
    // order.
    quint32 numberAt(qsizetype at, qsizetype size, bool bigEndian) const
    {
        quint32 value = 0;
        for (qsizetype i = 0; i < size; ++i)
            value |= quint32(byteAt(at + i)) << (8 * (bigEndian ? size - 1 - i : i));
        return value;
    }

    // One file of a chain, from its header on; gives the offset after its CRC.
    qsizetype decodeFile(qsizetype start)
    {
        const qsizetype left = data.size() - start;
        // The length is tested first, as the signature in bytes 8 to 11 needs all 12 bytes to be
        // there.
        if (left < kHeaderSizeNoCrc || data.mid(start + kSignatureAt, 4) != ".FIT")
            throw fault_t{start, start == 0 ? CTrackFile::tr("not a FIT file: no \".FIT\" in its header")
                                            : CTrackFile::tr("bytes after the file's CRC that begin no further FIT file")};
        const qsizetype headerSize = byteAt(start);
        if (headerSize < kHeaderSizeNoCrc)
            throw fault_t{start, CTrackFile::tr("a header of %1 bytes, fewer than 12").arg(headerSize)};
        if (headerSize > left)
            throw fault_t{start, CTrackFile::tr("the file ends inside its header")};
        // A header too short to hold a CRC gives 0, the same as a CRC that is not set, and the
        // check below is skipped for both.
        const quint32 headerCrc = headerSize >= kHeaderCrcAt + kCrcSize ? numberAt(start + kHeaderCrcAt, kCrcSize, false) : 0;
        if (headerCrc != 0 && headerCrc != CFitTrack::crc(data.constData() + start, kHeaderCrcAt))
            throw fault_t{start + kHeaderCrcAt, CTrackFile::tr("the header's CRC does not match the header")};
        const qint64 dataSize = numberAt(start + kDataSizeAt, 4, false);
        const qsizetype dataStart = start + headerSize;
        // The size is held in 64 bits, so adding the CRC's two bytes cannot wrap even for the
        // largest 32-bit size. Passing this test is what keeps the later reads up to dataEnd and
        // of the CRC inside the data.
        if (dataSize + kCrcSize > data.size() - dataStart)
            throw fault_t{start + kDataSizeAt, CTrackFile::tr("the header announces %1 bytes of messages and their CRC; %2 follow it")
                                                   .arg(dataSize + kCrcSize)
                                                   .arg(data.size() - dataStart)};
        const qsizetype dataEnd = dataStart + dataSize;
        const quint32 fileCrc = numberAt(dataEnd, kCrcSize, false);
        // This CRC covers the header as well as the messages, hence from start and not from
        // dataStart.
        if (fileCrc != 0 && fileCrc != CFitTrack::crc(data.constData() + start, dataEnd - start))
            throw fault_t{dataEnd, CTrackFile::tr("the file's CRC does not match its contents")};
        decodeMessages(dataStart, dataEnd);
        return dataEnd + kCrcSize;
    }

    void decodeMessages(qsizetype at, qsizetype end)
    {
        std::array<definition_t, kLocalTypes> definitions;
        lastTimestamp = kInvalidUint32;
        while (at < end) {
            const qsizetype start = at;
            const quint8 header = byteAt(at++);
            const bool compressed = header & kCompressedTimestamp;
            const int local = compressed ? (header >> 5) & 0x03 : header & 0x0F;
            if (compressed)
                advanceTimestamp(header & kTimeOffsetMask);
            if (!compressed && (header & kDefinition))
                at = decodeDefinition(definitions[local], header & kDeveloperData, start, at, end);
            else
                at = decodeData(definitions[local], local, start, at, end, compressed);
        }
    }

    // A compressed header gives the low five bits of the time since the
    // last full timestamp, which rolls over every 32 seconds.
    void advanceTimestamp(quint32 offset)
    {
        if (lastTimestamp == kInvalidUint32)
            return;
        lastTimestamp += (offset - lastTimestamp) & kTimeOffsetMask;
    }

    void endLine()
    {
        if (!line.isEmpty())
            track.lines.append(line);
        line = CSurfaceProfile::polyline_t();
    }

    static void need(qsizetype at, qsizetype size, qsizetype end, qsizetype start)
    {
        // Compares with what is left instead of adding to the cursor. The offset reported is that
        // of the message's header byte, not of the field that did not fit.
        if (size > end - at)
            throw fault_t{start, CTrackFile::tr("the message runs past the end of the messages")};
    }

    // Reserved byte, architecture, global message number, the fields and
    // maybe the developer fields: number, size and type (or data index) each.
    qsizetype decodeDefinition(definition_t& definition, bool developer, qsizetype start, qsizetype at, qsizetype end)
    {
        need(at, 5, end, start);
        const quint8 architecture = byteAt(at + 1);
        if (architecture > 1)
            throw fault_t{at + 1, CTrackFile::tr("a definition of the unknown architecture %1").arg(architecture)};
        definition = definition_t{true, architecture == 1, quint16(numberAt(at + 2, 2, architecture == 1))};
        const int fields = byteAt(at + 4);
        at += 5;
        need(at, 3 * fields, end, start);
        for (int i = 0; i < fields; ++i, at += 3) {
            const quint8 number = byteAt(at), size = byteAt(at + 1), type = byteAt(at + 2);
            const quint8 base = type & kBaseTypeNumberMask;
            const bool position = size == 4 && base == kBaseTypeSint32;
            const bool uint32 = size == 4 && base == kBaseTypeUint32;
            if (number == kFieldTimestamp && uint32) {
                definition.timeAt = definition.size;
            } else if (number == kFieldAltitude && size == 2 && base == kBaseTypeUint16) {
                definition.altitudeAt = definition.size;
            } else if (number == kFieldEnhancedAltitude && uint32) {
                definition.enhancedAltitudeAt = definition.size;
            } else if (position && number == kFieldPositionLat) {
                definition.latAt = definition.size;
            } else if (position && number == kFieldPositionLong) {
                definition.lonAt = definition.size;
            } else if (number == kFieldCourseName && (type & kBaseTypeNumberMask) == kBaseTypeString) {
                definition.nameAt = definition.size;
                definition.nameSize = size;
            }
            definition.size += size;
        }
        if (developer) {
            need(at, 1, end, start);
            const int developerFields = byteAt(at++);
            need(at, 3 * developerFields, end, start);
            for (int i = 0; i < developerFields; ++i, at += 3)
                definition.size += byteAt(at + 1);
        }
        return at;
    }

    qsizetype decodeData(const definition_t& definition, int local, qsizetype start, qsizetype at, qsizetype end, bool compressed)
    {
        if (!definition.defined)
            throw fault_t{start, CTrackFile::tr("a data message of local type %1 before its definition").arg(local)};
        need(at, definition.size, end, start);
        if (definition.timeAt >= 0 && !compressed)
            lastTimestamp = numberAt(at + definition.timeAt, 4, definition.bigEndian);
        if (definition.global == kMessageRecord && definition.latAt >= 0 && definition.lonAt >= 0)
            takePosition(definition, start, at);
        else if (definition.global == kMessageCourse && definition.nameAt >= 0 && track.name.isEmpty())
            takeName(definition, at);
        else if (definition.global == kMessageSession)
            endLine();
        return at + definition.size;
    }

    double time() const
    {
        if (lastTimestamp == kInvalidUint32 || lastTimestamp < kFirstUtcTimestamp)
            return std::numeric_limits<double>::quiet_NaN();
        return kFitEpoch + lastTimestamp;
    }

    // The enhanced altitude where the record has one, else the altitude.
    double elevation(const definition_t& definition, qsizetype at) const
    {
        if (definition.enhancedAltitudeAt >= 0) {
            const quint32 value = numberAt(at + definition.enhancedAltitudeAt, 4, definition.bigEndian);
            if (value != kInvalidUint32)
                return value / kAltitudeScale - kAltitudeOffset;
        }
        if (definition.altitudeAt >= 0) {
            const quint32 value = numberAt(at + definition.altitudeAt, 2, definition.bigEndian);
            if (value != kInvalidUint16)
                return value / kAltitudeScale - kAltitudeOffset;
        }
        return std::numeric_limits<double>::quiet_NaN();
    }

    void takePosition(const definition_t& definition, qsizetype start, qsizetype at)
    {
        const qint32 lat = qint32(numberAt(at + definition.latAt, 4, definition.bigEndian));
        const qint32 lon = qint32(numberAt(at + definition.lonAt, 4, definition.bigEndian));
        if (lat == kInvalidSint32 || lon == kInvalidSint32)
            return;
        const double latitude = lat * kDegreesPerSemicircle, longitude = lon * kDegreesPerSemicircle;
        if (!CSurfaceProfile::point_t{latitude, longitude}.isValid())
            throw fault_t{start, CTrackFile::tr("a record at latitude %1, longitude %2: latitudes lie from -90 to 90")
                                     .arg(latitude, 0, 'f', 7)
                                     .arg(longitude, 0, 'f', 7)};
        if (!track.countPoint())
            throw fault_t{start, CTrackFormat::tooManyPoints()};
        CSurfaceProfile::point_t point{latitude, longitude};
        point.time = time();
        point.elevation = elevation(definition, at);
        line.append(point);
    }

    // A string field ends at its first zero byte, else fills its size.
    void takeName(const definition_t& definition, qsizetype at)
    {
        const QByteArrayView field = QByteArrayView(data).sliced(at + definition.nameAt, definition.nameSize);
        const qsizetype zero = field.indexOf('\0');
        track.name = QString::fromUtf8(zero < 0 ? field : field.first(zero)).simplified();
    }

    const QByteArray& data;
    CTrackFormat::track_t& track;
    CSurfaceProfile::polyline_t line; // of the session being read
    quint32 lastTimestamp = kInvalidUint32;
};

} // namespace

bool CFitTrack::recognise(const QByteArray& data)
{
    return data.size() >= kHeaderSizeNoCrc && quint8(data[0]) >= kHeaderSizeNoCrc && data.mid(kSignatureAt, 4) == ".FIT";
}

bool CFitTrack::parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track)
{
    try {
        CFitDecoder(data, track).decode();
    } catch (const fault_t& fault) {
        track.error = CTrackFormat::byteError(path, fault.offset, fault.message);
        track.lines.clear();
        return false;
    }
    if (track.lines.isEmpty()) {
        track.error = CTrackFormat::byteError(path, 0, CTrackFile::tr("no record message with a position"));
        return false;
    }
    return true;
}

// The protocol's CRC-16, four bits at a time.
quint16 CFitTrack::crc(const char* data, qsizetype size, quint16 crc)
{
    static constexpr quint16 table[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
                                          0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};
    // Each byte goes in low half first, then high half. From 0, the byte 0x01 gives 0xCC01 after
    // the first step and 0x0CC0 ^ 0xCC01 = 0xC0C1 after the second. Passing a result back in as
    // the starting value continues the sum over further bytes.
    for (qsizetype i = 0; i < size; ++i) {
        const quint8 byte = quint8(data[i]);
        quint16 tmp = table[crc & 0xF];
        crc = ((crc >> 4) & 0x0FFF) ^ tmp ^ table[byte & 0xF];
        tmp = table[crc & 0xF];
        crc = ((crc >> 4) & 0x0FFF) ^ tmp ^ table[(byte >> 4) & 0xF];
    }
    return crc;
}
