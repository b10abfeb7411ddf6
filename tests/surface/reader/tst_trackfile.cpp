// Track files as route planners and devices write them: the polylines and
// the name read from each format, the twins GPSBabel wrote of one GPX file
// read as that file, and one table of broken files, each refused with the
// file's name and the place of the fault.

#include "CTrackFile.h"
#include "track/CGpxScanner.h"
#include "track/CGpxTrack.h"
#include "track/CTrackFormat.h"
#include "track/CTrackTime.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// Points of each polyline as "lat,lon" joined by spaces.
QStringList describe(const QList<CSurfaceProfile::polyline_t>& lines)
{
    // An empty polyline still adds an entry, an empty string, so the size of the result is the
    // number of polylines. QString::arg writes a double with at most six significant digits:
    // 61.4012000 comes out as "61.4012". Expected strings in the tables have to be written in that
    // form, and two doubles that differ further down look the same here.
    QStringList out;
    for (const CSurfaceProfile::polyline_t& line : lines) {
        QStringList points;
        for (const CSurfaceProfile::point_t& p : line)
            points.append(QStringLiteral("%1,%2").arg(p.lat).arg(p.lon));
        out.append(points.join(' '));
    }
    return out;
}

// Each point as "lat,lon TIME ELEVATION", the time in ISO form to the
// millisecond by QDateTime, "-" for a point without time or elevation.
QStringList describeTimes(const QList<CSurfaceProfile::polyline_t>& lines)
{
    // The points of the polylines go into one flat list, so the tests that use this check the
    // order of points and what each carries, but not where one line ends and the next begins.
    QStringList out;
    for (const CSurfaceProfile::polyline_t& line : lines) {
        for (const CSurfaceProfile::point_t& p : line) {
            // A time is in seconds since 1970 with a fraction that a double may hold only nearly,
            // so it is rounded to whole milliseconds instead of cut. hasTime() has to be asked
            // first, as a point without a time has no number that could be rounded.
            const QString time = p.hasTime()
                                     ? QDateTime::fromMSecsSinceEpoch(qRound64(p.time * 1000.0), Qt::UTC).toString(Qt::ISODateWithMs)
                                     : QStringLiteral("-");
            const QString elevation = p.hasElevation() ? QString::number(p.elevation) : QStringLiteral("-");
            // Latitude and longitude fill %1 and %2 as numbers; the last call fills %3 and %4 in
            // one pass, so nothing in the time or elevation text can be taken for a placeholder.
            // The elevation has at most six significant digits, as 10.4 or 1969.
            out.append(QStringLiteral("%1,%2 %3 %4").arg(p.lat).arg(p.lon).arg(time, elevation));
        }
    }
    return out;
}

// n attributes a0="0" a1="1" ..., apart by spaces.
QByteArray attributes(int n, const QByteArray& prefix = "a")
{
    // The names differ by their number, so the parser meets many attributes without meeting a
    // duplicate. attributes(2) gives a0="0" a1="1" without a space before or after, which callers
    // add themselves. With the prefix "xmlns:p" the same loop makes namespace declarations,
    // xmlns:p0="0" and so on.
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += (i ? " " : "") + prefix + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    return out;
}

// Two points alike to the last bit, NaN equal to NaN.
bool sameBits(double a, double b)
{
    // An absent time or elevation is NaN, and NaN is unequal even to itself. With a plain == two
    // points that both lack a time would count as different.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

const QByteArray kTcxHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n";
// Two lines as well, for the same count of positions. The gx prefix is declared here, so tests can
// write gx:Track and gx:coord, while a prefix such as y remains undeclared and serves as a fault.
const QByteArray kKmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n";

// Callers cut this text by length: sliced(12) drops the leading "<Trackpoint>" and chopped(13) the
// closing tag, to put other elements beside the position. The columns expected of TCX faults count
// on it too: <Position> ends after 12 + 10 = 22 characters, hence "4:23". Any change of the markup
// has to be carried into those places.
QByteArray tcxPosition(const QByteArray& lat, const QByteArray& lon)
{
    return "<Trackpoint><Position><LatitudeDegrees>" + lat + "</LatitudeDegrees><LongitudeDegrees>" + lon
           + "</LongitudeDegrees></Position></Trackpoint>";
}

// Two lines again, the second 79 characters long, so a fault reported just behind the root tag
// stands at 2:80. One row of readsTracks also searches for the 1/1"> at the end of this text to
// slip in another namespace declaration.
const QByteArray kGpx11Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<gpx version=\"1.1\" creator=\"planner\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

// One gzip member, as the gzip tool writes it; empty when zlib fails.
QByteArray gzip(const QByteArray& data)
{
    // Zeroing the structure sets zlib's allocator hooks to null, which makes it use its own;
    // deflateInit2 reads them, so this has to come before it.
    z_stream stream{};
    // 15 is the largest window, 32 KB, and the 16 added to it asks zlib for a gzip header and
    // trailer in place of its own format. Without it the result would have no gzip magic bytes at
    // its start.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound gives the most bytes this stream can need, and it has to be asked after the
    // initialisation as it depends on the settings. With that much room a single deflate call with
    // Z_FINISH can end the stream, so no loop is needed.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    // zlib declares its input pointer without const but does not write through it when it
    // compresses, so the cast leaves the caller's array unchanged.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // Anything but Z_STREAM_END means the member is incomplete. The answer is kept rather than
    // returned at once, so that deflateEnd frees the stream's state in either case.
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    // An empty array can only mean failure, since even empty input gives a header, a block and a
    // trailer of 20 bytes together. readsCompressed and refusesCompressed check for this before
    // they trust a row.
    return finished ? out : QByteArray();
}

// A megabyte that gzip compresses about a hundred times, as no real track
// but well within what a track file may: a block of noise over and over.
QByteArray compressibleMegabyte()
{
    // 4096 bytes repeated 256 times make exactly 1 << 20. The block itself hardly compresses, but
    // each repeat lies well within deflate's window of 32 KB and shrinks to a few references back.
    // That keeps the ratio below the one at which a file is refused as a bomb, so the rows built
    // on this reach other limits.
    QByteArray block(4096, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& c : block) {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The start is
        // fixed, so the bytes are the same on each run, and the top byte is taken because the low
        // bits of such a generator repeat after short periods.
        state = state * 1103515245 + 12345;
        c = char(state >> 24);
    }
    return block.repeated(256);
}

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened and one without content look the same to the caller. A test
    // that needs the content has to check for an empty array, as scannerAgreesWithXmlReader does.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// FIT files laid out as the protocol has them: a 14-byte header, the
// messages, the CRC. The CRC is the protocol's CRC-16 computed bit by bit,
// apart from the reader's table.
quint16 fitCrc(QByteArrayView bytes)
{
    // The value starts at 0 and is shifted towards its low bit, with nothing done to it at the
    // end. A single byte 0x01 passes through 0xA001, 0xF001, 0xD801, 0xCC01, 0xC601, 0xC301 and
    // 0xC181 to 0xC0C1.
    quint16 crc = 0;
    for (char c : bytes) {
        // char may be signed: without the cast a byte from 0x80 up would be extended with ones and
        // change the high byte of the CRC as well.
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

QByteArray fitNumber(quint64 value, int size, bool bigEndian = false)
{
    // Little-endian unless asked otherwise: fitNumber(1000, 4) gives E8 03 00 00, and with
    // bigEndian 00 00 03 E8. Only the low bytes are written, so a value too large for the size is
    // cut without notice. The size may be at most 8, as the shift has to stay below 64 bits.
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(value >> (8 * (bigEndian ? size - 1 - i : i))));
    return bytes;
}

// One field of a definition message. appendFields writes the three members as three bytes in this
// order. The size is in bytes and stands on its own beside the type, so a test can define a field
// whose size does not fit its type, such as a sint32 of 8 bytes.
struct fitfield_t
{
    quint8 number;
    quint8 size;
    quint8 type; // base type, or the developer data index of a developer field
};

// Base types and messages of the protocol the fixtures use.
constexpr quint8 kSint32 = 0x85, kUint32 = 0x86, kUint16 = 0x84, kString = 0x07, kEnum = 0x00;
constexpr quint16 kFileId = 0, kSession = 18, kLap = 19, kRecord = 20, kCourse = 31;
// A record's timestamp, position_lat and position_long.
const QList<fitfield_t> kRecordFields{{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}};

// Collects messages as bytes and puts header and CRCs around them only in file(). The calls return
// the writer itself and can be chained; copying a writer, as in FitWriter(head), lets several rows
// go on from one common beginning without changing it. Nothing here compares a data message with
// its definition, which is what allows broken files to be written.
class FitWriter
{
public:
    // Writes a definition: header byte, reserved byte, architecture, global number, then the
    // fields. The global number already follows the byte order that the architecture byte before
    // it announces. The local type takes the low four bits and has to lie from 0 to 15, or it
    // would run into the flags. Three fields make 6 + 9 = 15 bytes, so a definition at byte 14 is
    // followed by a message at byte 29.
    FitWriter& define(int local, quint16 global, const QList<fitfield_t>& fields, bool bigEndian = false,
                      const QList<fitfield_t>& developer = {})
    {
        messages.append(char(0x40 | (developer.isEmpty() ? 0 : 0x20) | local));
        messages.append('\0');
        messages.append(char(bigEndian ? 1 : 0));
        messages.append(fitNumber(global, 2, bigEndian));
        appendFields(fields);
        // The count of developer fields may stand here only when the flag 0x20 was set in the
        // header byte. A zero count written without the flag would be read as the header of the
        // next message.
        if (!developer.isEmpty())
            appendFields(developer);
        return *this;
    }

    // A header byte with its upper bits clear marks a plain data message. The payload has to hold
    // the fields in the order and sizes of the latest definition of this local type. A string
    // literal converts only up to its first NUL, so a payload with a NUL in it has to be given as
    // a QByteArray with a length.
    FitWriter& data(int local, const QByteArray& payload)
    {
        messages.append(char(local) + payload);
        return *this;
    }

    // A data message with a compressed timestamp header (local types 0 to 3).
    FitWriter& compressed(int local, int timeOffset, const QByteArray& payload)
    {
        // Bit 7 marks the compressed form, the next two bits are the local type and the low five
        // the time offset: local type 2 with offset 5 gives 0x80 | 0x40 | 0x05 = 0xC5. Bit 6
        // belongs to the local type here, so a reader has to look at bit 7 before it takes bit 6
        // for the mark of a definition.
        messages.append(char(0x80 | (local << 5) | timeOffset) + payload);
        return *this;
    }

    // A record of kRecordFields at a position in semicircles.
    FitWriter& record(int local, qint32 lat, qint32 lon, bool bigEndian = false)
    {
        // The byte order has to be the one the local type was defined with, as nothing in a data
        // message repeats it. The timestamp is the same 1000 for each record, since the tests
        // using this compare positions only. The message is 13 bytes long: its header and three
        // numbers of four.
        return data(local, fitNumber(1000, 4, bigEndian) + fitNumber(quint32(lat), 4, bigEndian) + fitNumber(quint32(lon), 4, bigEndian));
    }

    QByteArray file(bool crcs = true) const
    {
        // The first 12 bytes of the header: its size in byte 0, the length of the messages in
        // bytes 4 to 7, then the signature. The length counts neither the header nor the CRC at
        // the end. refusesFit changes bytes at these offsets. As the length is taken from messages
        // now, a test may cut messages first and still get a header that fits.
        QByteArray bytes = QByteArray("\x0E\x20") + fitNumber(2132, 2) + fitNumber(messages.size(), 4) + ".FIT";
        // The right side is evaluated before the append, so the CRC covers just the 12 bytes so
        // far and lands in bytes 12 and 13; the messages then begin at byte 14. Without CRCs two
        // zero bytes stand here, which the protocol takes for a CRC that was not computed.
        bytes += fitNumber(crcs ? fitCrc(bytes) : 0, 2) + messages;
        // The CRC of the whole file covers header, header CRC and messages, so it can only be made
        // after the line above.
        return bytes + fitNumber(crcs ? fitCrc(bytes) : 0, 2);
    }

    // Open to the tests, so that refusesFit can cut a definition in the middle and have file()
    // build a matching header and CRCs around the rest.
    QByteArray messages;

private:
    void appendFields(const QList<fitfield_t>& fields)
    {
        // The count takes one byte, so a definition holds at most 255 fields.
        messages.append(char(fields.size()));
        for (const fitfield_t& field : fields)
            messages.append(char(field.number)).append(char(field.size)).append(char(field.type));
    }
};

// Semicircles of whole powers of two give short decimal degrees.
constexpr qint32 kHalfDegrees = 1 << 23; // 0.703125 degrees
// A semicircle is 180 / 2^31 degrees, so 2^24 of them are 180 / 128 = 1.40625. Both constants
// convert without loss and need no more than the six significant digits describe() writes, so the
// expected strings are exact.
constexpr qint32 kOneAndAHalf = 1 << 24; // 1.40625 degrees

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot named X_data fills the
// table whose rows are then passed one by one to X. The temporary directory belongs to the object
// and is deleted with it, so files made for one test remain until the end, and a row that uses a
// name again overwrites the earlier file.
class TestTrackFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Bytes of address space the process takes now.
    static rlim_t addressSpace()
    {
        // Linux gives the size in this file as a line such as "VmSize:  123456 kB". The seven
        // characters of the label are cut off, the first word of the rest is the number, and the
        // factor 1024 turns it into bytes. 0 means that it could not be read.
        QFile status("/proc/self/status");
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:"))
                return rlim_t(line.mid(7).trimmed().split(' ').first().toLongLong()) * 1024;
        }
        return 0;
    }

    // Returns the full path, or an empty string if the file could not be opened or written whole,
    // which most callers check with QVERIFY. An existing file of that name is truncated. The file
    // is closed when the function returns, so the reader under test finds the content complete.
    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
            return QString();
        return path;
    }

private slots:
    // Expected lines are latitude first, while KML and GeoJSON write longitude first, so the
    // numbers appear swapped against the data in those rows. The expected name is one found in the
    // file, with its white space simplified, or else the file's name without its suffix.
    void readsTracks_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("name");

        // The document's name in <metadata> is preferred to the track's, and its line break
        // becomes one space. The empty <trkseg/> must not give an empty polyline: three segments
        // give two lines. The <trkpt> inside <extensions> is no child of a segment and must not
        // become a point, nor may the route add a line beside a track with points.
        QTest::newRow("GPX 1.1 track segments; waypoint and route left out")
            << "ride.gpx"
            << kGpx11Head
                   + "<metadata><name> Fjord\n"
                     " loop </name></metadata>\n"
                     "<wpt lat=\"1\" lon=\"1\"><name>ignored</name></wpt>\n"
                     "<trk><name>track name</name>\n"
                     "  <trkseg><trkpt lat=\"61.4012\" lon=\"5.1503\"><ele>3</ele><time>2026-06-01T12:00:00Z</time></trkpt>\n"
                     "          <trkpt lat=\"61.4013\" lon=\"5.1507\"/></trkseg>\n"
                     "  <trkseg/>\n"
                     "  <trkseg><trkpt lat=\"-33.9\" lon=\"-70.6\"/></trkseg>\n"
                     "  <extensions><trkpt lat=\"9\" lon=\"9\"/></extensions>\n"
                     "</trk>\n"
                     "<rte><rtept lat=\"0\" lon=\"180\"/><rtept lat=\"0\" lon=\"-180\"/></rte>\n"
                     "</gpx>\n"
            << QStringList{"61.4012,5.1503 61.4013,5.1507", "-33.9,-70.6"} << "Fjord loop";
        // Version 1.0 has another namespace and puts the name directly below the root instead of
        // into <metadata>.
        QTest::newRow("GPX 1.0 with its name at the top")
            << "old.gpx"
            << QByteArray("<?xml version=\"1.0\"?>\n"
                          "<gpx version=\"1.0\" creator=\"device\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n"
                          "<name>Old device</name>\n"
                          "<trk><trkseg><trkpt lat=\"10\" lon=\"20\"/><trkpt lat=\"10.5\" lon=\"20.5\"/></trkseg></trk>\n"
                          "</gpx>")
            << QStringList{"10,20 10.5,20.5"} << "Old device";
        // With neither a track nor a name in the file, the route supplies the line and the file
        // name the name.
        QTest::newRow("GPX route only, no name")
            << "planned.gpx" << kGpx11Head + "<rte><rtept lat=\"1\" lon=\"2\"/><rtept lat=\"3\" lon=\"4\"/></rte></gpx>"
            << QStringList{"1,2 3,4"} << "planned";
        // A planner's export holds the route twice: its turns as <rte>, the
        // line along the roads as <trk>; only the track counts.
        QTest::newRow("GPX planner's route as route and track")
            << "planner.gpx"
            << kGpx11Head
                   + "<rte><name>Ride (turns)</name><rtept lat=\"1\" lon=\"1\"/><rtept lat=\"1\" lon=\"3\"/></rte>\n"
                     "<trk><name>Ride</name><trkseg><trkpt lat=\"1\" lon=\"1\"/><trkpt lat=\"1.1\" lon=\"2\"/>"
                     "<trkpt lat=\"1\" lon=\"3\"/></trkseg></trk>\n"
                     "<rte><name>Second</name><rtept lat=\"5\" lon=\"5\"/></rte></gpx>"
            << QStringList{"1,1 1.1,2 1,3"} << "Ride";
        // A track that holds no points must not hide the routes. The name then follows what was
        // read: "Planned" from the first route, not "Recorded" from the empty track. Each route
        // becomes a line of its own.
        QTest::newRow("GPX track without points beside routes")
            << "empty-track.gpx"
            << kGpx11Head
                   + "<trk><name>Recorded</name><trkseg/></trk><rte><name>Planned</name><rtept lat=\"1\" lon=\"2\"/></rte>"
                     "<rte><rtept lat=\"3\" lon=\"4\"/></rte></gpx>"
            << QStringList{"1,2", "3,4"} << "Planned";
        // The replacement declares a second prefix in a copy of the common head. The elements have
        // the right local names but sit in another namespace, so the point at 5,5 must not appear;
        // a reader that compared only names without prefixes would return it.
        QTest::newRow("GPX other namespaces ignored")
            << "ext.gpx"
            << QByteArray(kGpx11Head).replace("1/1\">", "1/1\" xmlns:x=\"urn:x\">")
                   + "<x:trk><x:trkseg><x:trkpt lat=\"5\" lon=\"5\"/></x:trkseg></x:trk><trk><trkseg><trkpt lat=\"1\" "
                     "lon=\"1\"/></trkseg></trk></gpx>"
            << QStringList{"1,1"} << "ext";
        QTest::newRow("GeoJSON bare LineString")
            << "line.geojson" << QByteArray("{\"type\": \"LineString\", \"coordinates\": [[5.15, 61.4, 12.5], [5.16, 61.41]]}")
            << QStringList{"61.4,5.15 61.41,5.16"} << "line";
        // The empty array between the two parts gives no line, so three members turn into two
        // polylines. The position [-179.5, -89] is within the limits only if the longitude is
        // taken first; swapped, its latitude would be refused.
        QTest::newRow("GeoJSON Feature with MultiLineString")
            << "multi.json"
            << QByteArray("{\"type\": \"Feature\", \"properties\": {\"name\": \"Two parts\"},\n"
                          " \"geometry\": {\"type\": \"MultiLineString\", \"coordinates\": [[[1, 2], [3, 4]], [], [[-179.5, -89]]]}}")
            << QStringList{"2,1 4,3", "-89,-179.5"} << "Two parts";
        // The suffix .txt says nothing about the format, so it has to be found from the content,
        // here behind the three bytes of the mark and a space.
        QTest::newRow("GeoJSON behind a byte order mark")
            << "bom.txt" << QByteArray("\xEF\xBB\xBF {\"type\": \"LineString\", \"coordinates\": [[1, 2], [3, 4]]}")
            << QStringList{"2,1 4,3"} << "bom";
        // A point, a feature whose geometry is null and properties that are null must be passed
        // over without an error. The first two features have no name, so it comes from the third,
        // the one with the line.
        QTest::newRow("GeoJSON FeatureCollection, points ignored")
            << "planner.txt"
            << QByteArray("\n"
                          "{\"type\": \"FeatureCollection\", \"features\": [\n"
                          "  {\"type\": \"Feature\", \"properties\": {}, \"geometry\": {\"type\": \"Point\", \"coordinates\": [9, 9]}},\n"
                          "  {\"type\": \"Feature\", \"properties\": null, \"geometry\": null},\n"
                          "  {\"type\": \"Feature\", \"properties\": {\"name\": \"Route\"}, \"geometry\": {\"type\": \"LineString\", "
                          "\"coordinates\": [[7, 8], [7.1, 8.1]]}}\n"
                          "]}")
            << QStringList{"8,7 8.1,7.1"} << "Route";
        // The content decides over the suffix: read by its name this file would have failed as
        // JSON. The name it gets is still the file's.
        QTest::newRow("GPX under a .json name")
            << "misnamed.json" << kGpx11Head + "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>" << QStringList{"1,2"}
            << "misnamed";

        // A lap's begin and end are no points of the track; a trackpoint
        // without a position is one where the receiver had no fix.
        QTest::newRow("TCX activity under an .xml name")
            << "export.xml"
            << kTcxHead
                   + "<Activities><Activity Sport=\"Biking\"><Id>2026-06-01T10:00:00Z</Id>\n"
                     "<Lap StartTime=\"2026-06-01T10:00:00Z\"><BeginPosition><LatitudeDegrees>0</LatitudeDegrees>"
                     "<LongitudeDegrees>0</LongitudeDegrees></BeginPosition>\n"
                     "<Track>"
                   + tcxPosition("61.4", "5.15")
                   + "<Trackpoint><Time>2026-06-01T10:00:05Z</Time><HeartRateBpm><Value>90</Value></HeartRateBpm></Trackpoint>\n"
                     "<Trackpoint><Position><LongitudeDegrees> 5.16 </LongitudeDegrees><LatitudeDegrees>61.41</LatitudeDegrees>"
                     "</Position><Extensions><x:TPX xmlns:x=\"urn:x\"><x:Position>9</x:Position></x:TPX></Extensions></Trackpoint>"
                     "</Track><Track/></Lap>\n"
                     "<Lap><Track>"
                   + tcxPosition("-1", "-2") + "</Track></Lap></Activity></Activities></TrainingCenterDatabase>"
            << QStringList{"61.4,5.15 61.41,5.16", "-1,-2"} << "export";
        // An activity inside a session and a course both give lines, in the order of the document.
        // The name and position of a <CoursePoint> belong to a spot on the course, so neither 9,9
        // nor "Top" may show up. The second course has no track and adds nothing.
        QTest::newRow("TCX courses and a multisport session")
            << "courses.tcx"
            << kTcxHead + "<Activities><MultiSportSession><FirstSport><Activity><Lap><Track>" + tcxPosition("1", "1")
                   + "</Track></Lap></Activity></FirstSport></MultiSportSession></Activities>\n"
                     "<Courses><Course><Name> Hill\n climb </Name><Lap><BeginPosition/></Lap><Track>"
                   + tcxPosition("2", "2") + tcxPosition("3", "3")
                   + "</Track><CoursePoint><Name>Top</Name><Position><LatitudeDegrees>9</LatitudeDegrees>"
                     "<LongitudeDegrees>9</LongitudeDegrees></Position></CoursePoint></Course>\n"
                     "<Course><Name>Second</Name></Course></Courses></TrainingCenterDatabase>"
            << QStringList{"1,1", "2,2 3,3"} << "Hill climb";

        // Coordinates stand in other geometries too, so only those of a <LineString> count:
        // neither the quay's point nor the ring of the polygon may appear. The tuples are apart by
        // any white space, tabs and line breaks included, and the altitude may be left out. The
        // .gpx suffix is wrong on purpose.
        QTest::newRow("KML placemarks in folders, points and polygons left out")
            << "trips.gpx"
            << kKmlHead
                   + "<Document><name>Trips</name><Folder><name>Stops</name><Placemark><name>Quay</name><Point>"
                     "<coordinates>5,61</coordinates></Point></Placemark></Folder>\n"
                     "<Folder><Placemark><name>Ride</name><MultiGeometry>\n"
                     "<LineString><tessellate>1</tessellate><coordinates>\n 5.1,61.4,12 5.2,61.5\n\t5.3,61.6 </coordinates></LineString>\n"
                     "<Polygon><outerBoundaryIs><LinearRing><coordinates>0,0 1,0 1,1 0,0</coordinates></LinearRing></outerBoundaryIs>"
                     "</Polygon>\n"
                     "<LineString><coordinates>-179.5,-89.5</coordinates></LineString></MultiGeometry></Placemark></Folder>"
                     "</Document></kml>"
            << QStringList{"61.4,5.1 61.5,5.2 61.6,5.3", "-89.5,-179.5"} << "Trips";
        // An exporter writes a recording both as gx:Track and as LineString.
        QTest::newRow("KML gx:Track and gx:MultiTrack beside a LineString")
            << "recorded.kml"
            << kKmlHead
                   + "<Document><Placemark><name>Drawn</name><LineString><coordinates>9,9 8,8</coordinates></LineString></Placemark>\n"
                     "<Placemark><name>Recorded</name><gx:MultiTrack><gx:Track><when>2026-06-01T10:00:00Z</when>"
                     "<gx:coord>5.1 61.4 12</gx:coord><gx:coord>5.2 61.5</gx:coord></gx:Track>\n"
                     "<gx:Track><gx:coord>\n  5.3  61.6 \n</gx:coord></gx:Track></gx:MultiTrack></Placemark></Document></kml>"
            << QStringList{"61.4,5.1 61.5,5.2", "61.6,5.3"} << "Recorded";
        // Version 2.3 took the track into its own namespace, so <Track> and <coord> come without
        // the gx prefix. The numbers of a <coord> are apart by spaces, unlike the tuples of
        // <coordinates>.
        QTest::newRow("KML 2.3 Track, LineString alone")
            << "new.kml"
            << QByteArray("<kml xmlns=\"http://www.opengis.net/kml/2.3\"><Placemark><name>New</name><Track><coord>1 2</coord>"
                          "<coord>3 4</coord></Track></Placemark></kml>")
            << QStringList{"2,1 4,3"} << "New";
        // The root is in an older namespace than the common head's and must be accepted as KML all
        // the same.
        QTest::newRow("KML LineString alone, no names")
            << "drawn.kml"
            << QByteArray("<kml xmlns=\"http://earth.google.com/kml/2.1\"><Placemark><LineString><coordinates>1,2 3,4"
                          "</coordinates></LineString></Placemark></kml>")
            << QStringList{"2,1 4,3"} << "drawn";
    }

    // GPSBabel's twins of one GPX file give its points: tracks and segments
    // joined as each format joins them, to the precision each writes.
    void readsGpsbabelTwins_data()
    {
        // The columns say how a twin may differ from ride.gpx: how its segments were joined, how
        // far positions and elevations were rounded, and whether the times survived. A tolerance
        // of 0 asks for equal numbers.
        QTest::addColumn<QString>("twin");
        // Lines of the GPX file (its segments in order) each line of the
        // twin is made of, in that order.
        QTest::addColumn<QList<QList<int>>>("joined");
        QTest::addColumn<double>("tolerance"); // degrees
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("compressed"); // read from a gzip copy named TWIN.gz
        QTest::addColumn<bool>("timed"); // the twin keeps the times
        QTest::addColumn<double>("metres"); // its elevations to within this

        // A number rounded to six decimals is off by at most half a unit of the sixth. The tiny
        // addend leaves room for the rounding of the subtraction itself, so that a point exactly
        // on the edge does not fail.
        const double sixDecimals = 0.5e-6 + 1e-12;
        // A semicircle is 180 / 2^31 degrees, and rounding to the nearest one is off by half of
        // that, about 4.2e-8 degrees.
        const double halfSemicircle = 90.0 / 2147483648.0 + 1e-12;
        // The altitude is cut off and not rounded, so the error may reach a whole step of 0.2 m
        // rather than half a step.
        const double fifthOfAMetre = 0.2 + 1e-9; // FIT's altitude: 1/5 m, cut off
        // Each twin is read twice, as it is and from a gzip copy, against the same expectations.
        // The compressed rows thus also show that the suffix before .gz and the name come through.
        for (const bool compressed : {false, true}) {
            const char* const how = compressed ? ", compressed" : "";
            // {{0, 1, 2}} says that FIT keeps one line made of the three segments. The TCX rows
            // use {{0, 1}, {2}}: the first two segments share a line and the third has its own.
            // The plain KML rows keep the three apart but lose the times.
            QTest::addRow("FIT course%s", how) << "ride.fit" << QList<QList<int>>{{0, 1, 2}} << halfSemicircle << "Out" << compressed
                                               << true << fifthOfAMetre;
            QTest::addRow("TCX activities%s", how)
                << "ride.tcx" << QList<QList<int>>{{0, 1}, {2}} << 0.0 << "ride" << compressed << true << 0.0;
            QTest::addRow("TCX courses%s", how)
                << "ride-course.tcx" << QList<QList<int>>{{0, 1}, {2}} << 0.0 << "Out" << compressed << true << 0.0;
            QTest::addRow("KML LineStrings%s", how)
                << "ride.kml" << QList<QList<int>>{{0}, {1}, {2}} << sixDecimals << "GPS device" << compressed << false << 0.0;
            QTest::addRow("KML gx:Tracks beside LineStrings%s", how)
                << "ride-track.kml" << QList<QList<int>>{{0, 1}, {2}} << sixDecimals << "GPS device" << compressed << true << 0.0;
        }
        // Only the compressed form is tested, as the plain file would be compared with itself.
        // Nothing is converted on the way, so each tolerance is 0.
        QTest::newRow("GPX compressed") << "ride.gpx" << QList<QList<int>>{{0}, {1}, {2}} << 0.0 << "Fjord ride" << true << true << 0.0;
    }

    void readsGpsbabelTwins()
    {
        QFETCH(QString, twin);
        QFETCH(QList<QList<int>>, joined);
        QFETCH(double, tolerance);
        QFETCH(QString, name);
        QFETCH(bool, compressed);
        QFETCH(bool, timed);
        QFETCH(double, metres);

        const QString data = QStringLiteral(BRV_DATA_DIR "/tracks/");
        CTrackFile gpx, other;
        QVERIFY2(gpx.read(data + "ride.gpx"), qPrintable(gpx.errorString()));
        // The numbers in the joined lists are indexes into these three polylines. The check has to
        // come before the loop below, which uses them without looking.
        QCOMPARE(gpx.polylines().size(), 3);
        const QString path = compressed ? writeFile(twin + ".gz", gzip(fileBytes(data + twin))) : data + twin;
        QVERIFY2(other.read(path), qPrintable(other.errorString()));
        QCOMPARE(other.name(), name);
        QCOMPARE(other.polylines().size(), joined.size());
        for (qsizetype i = 0; i < joined.size(); ++i) {
            // The expected line is put together from the GPX segments in the order the row gives.
            // {0, 1} appends the points of segment 1 to those of segment 0, so the sizes can be
            // compared before the points are.
            CSurfaceProfile::polyline_t expected;
            for (int part : joined[i])
                expected += gpx.polylines()[part];
            const CSurfaceProfile::polyline_t& line = other.polylines()[i];
            QCOMPARE(line.size(), expected.size());
            for (qsizetype k = 0; k < line.size(); ++k) {
                // The comparison is made with <= so that a tolerance of 0 still lets equal values
                // pass. The message prints nine decimals, because differences of this size would
                // vanish in the default format.
                const bool near = qAbs(line[k].lat - expected[k].lat) <= tolerance && qAbs(line[k].lon - expected[k].lon) <= tolerance;
                QVERIFY2(near, qPrintable(QStringLiteral("line %1, point %2: %3,%4 against %5,%6")
                                              .arg(i)
                                              .arg(k)
                                              .arg(line[k].lat, 0, 'f', 9)
                                              .arg(line[k].lon, 0, 'f', 9)
                                              .arg(expected[k].lat, 0, 'f', 9)
                                              .arg(expected[k].lon, 0, 'f', 9)));
                // This checks the reference, not the twin. Were a time or an elevation absent in
                // ride.gpx, the comparisons below would say nothing about how well the twin was
                // read.
                QVERIFY(expected[k].hasTime() && expected[k].hasElevation());
                QCOMPARE(line[k].hasTime(), timed);
                // QCOMPARE compares doubles with a relative margin of one part in 10^12, so a time
                // near 1.78e9 seconds may be off by nearly two milliseconds. That is enough to
                // tell apart times given in seconds or in tenths.
                if (timed)
                    QCOMPARE(line[k].time, expected[k].time);
                // If the twin had lost its elevation the difference would be NaN, and a comparison
                // with NaN is false, so a missing elevation fails here without a check of its own.
                QVERIFY2(qAbs(line[k].elevation - expected[k].elevation) <= metres,
                         qPrintable(QStringLiteral("line %1, point %2: %3 m against %4 m")
                                        .arg(i)
                                        .arg(k)
                                        .arg(line[k].elevation)
                                        .arg(expected[k].elevation)));
            }
        }
    }

    // GPX is read by a scanner of its own where it can, by QXmlStreamReader
    // where it cannot; both must give the same lines, name or error. The
    // scanner must take what devices and planners write, or the speed is
    // lost.
    void scannerAgreesWithXmlReader_data()
    {
        // No row says which points to expect, only whether CGpxScanner takes the bytes. What both
        // readers have to agree on is compared in the test itself. A false in this column is no
        // error as such: it means that QXmlStreamReader does the work, whether the file is good or
        // broken.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("scanned");

        const QByteArray head = "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">";
        // The text is cut by length in some rows: sliced(5) drops "<trk>", so that a row can open
        // the track itself and put names in front of the segment. A change of the first two tags
        // would break those rows.
        const QByteArray segment =
            "<trk><trkseg><trkpt lat=\"61.4012\" lon=\"5.1503\"/><trkpt lat=\"-33.9\" lon=\"-70.6\"/></trkseg></trk></gpx>";
        const auto named = [&](const QByteArray& name) { return head + "<metadata><name>" + name + "</name></metadata>" + segment; };
        // fileBytes gives an empty array when a file is not found. The test therefore checks that
        // the data is not empty, or such a row would compare two identical failures.
        QTest::newRow("device") << fileBytes(BRV_DATA_DIR "/tracks/ride.gpx") << true;
        QTest::newRow("sample") << fileBytes(BRV_DATA_DIR "/../../sample/kvernvik-walk.gpx") << true;
        // Many legal spellings in one document: single quotes, line ends of CR and LF, spaces
        // inside end tags, white space around the equals sign and a tab between attributes.
        // Elements with a prefix inside <extensions> must not drive the scanner to give up, as
        // recordings from devices are full of them.
        QTest::newRow("Garmin extensions, schema location")
            << QByteArray("<?xml version='1.0' encoding='utf-8' standalone='no'?>\r\n"
                          "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\" "
                          "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
                          "<trk><name>Morning &amp; more</name><trkseg>\r\n"
                          "<trkpt lat='45.0000001' lon=\"-0.5\"><ele>12.0</ele><extensions><gpxtpx:TrackPointExtension>"
                          "<gpxtpx:hr>120</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions></trkpt >\r\n"
                          "<trkpt lat = \"45.1\"\tlon=\"-0.4\" ></trkpt>\r\n"
                          "</trkseg ></trk></gpx>\r\n")
            << true;
        // A byte order mark, a comment and an instruction may stand before the root as long as no
        // XML declaration follows them. Inside the instruction < and & mean nothing, so the
        // scanner may look only for its closing ?>.
        QTest::newRow("GPX 1.0 without a namespace, comments, instructions")
            << QByteArray("\xEF\xBB\xBF<!-- made by hand --><?editor mark?>\n<gpx version=\"1.0\"><name>Old</name>"
                          "<rte><!-- a - b --><rtept lat=\"1\" lon=\"2\"><?pi x < y & z?></rtept></rte></gpx>\n<!-- end -->")
            << true;
        // Characters of two and three bytes, named references and both numeric forms are mixed,
        // with white space around them. The scanner has to decode and simplify the text just as
        // the XML reader's path does, or the names differ.
        QTest::newRow("name in UTF-8 with references") << named("  Fj\xC3\xB8rd &lt;tur&gt; &#x1F6B2;&#38;\n  \xE2\x82\xAC ") << true;
        QTest::newRow("empty names, later names")
            << head + "<metadata><name/></metadata><trk><name></name><name>Second</name>" + segment.sliced(5) << true;
        QTest::newRow("routes beside tracks, points without fix")
            << head
                   + "<rte><name>R</name><rtept lat=\"1\" lon=\"1\"/></rte><trk><trkseg/><trkseg><trkpt lat=\"007.50\" lon=\"-0.0\"/>"
                     "</trkseg></trk></gpx>"
            << true;
        // Here foreign elements take the place of tracks and points, and one point carries a
        // second lat attribute with a prefix. The scanner is expected to decline this, while the
        // foreign <x:time> within a point in a later row is still scanned.
        QTest::newRow("points of other namespaces")
            << QByteArray("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:x=\"urn:x\"><x:trk><x:trkseg><x:trkpt lat=\"5\" "
                          "lon=\"5\"/></x:trkseg></x:trk><trk><trkseg><x:trkpt lat=\"6\" lon=\"6\"/><trkpt x:lat=\"7\" lat=\"1\" "
                          "lon=\"1\"/></trkseg></trk></gpx>")
            << false;
        // segment.sliced(12) begins with the > that closes <trkseg>, so the text in the segment
        // reads "more>". A lone > is allowed in XML text and must not upset the scanner. The track
        // inside the unknown element <foo> is the other trap.
        QTest::newRow("mixed content and unknown elements")
            << head + "text<foo>bar<trk><trkseg><trkpt lat=\"9\" lon=\"9\"/></trkseg></trk></foo><trk>text<trkseg>more" + segment.sliced(12)
            << true;
        // With more digits than a double can hold, the result depends on correct rounding. A
        // scanner that computed digit by digit could end up a last bit away from the other reader.
        QTest::newRow("long decimals") << head
                                              + "<trk><trkseg><trkpt lat=\"12.3456789012345678901\" lon=\"0.000000000000000000000001\"/>"
                                                "</trkseg></trk></gpx>"
                                       << true;
        // Builds a file of one point with the given children, for the rows on elevation and time.
        // With an empty argument it also serves the rows that count attributes.
        const auto point = [&](const QByteArray& children) {
            return head + "<trk><trkseg><trkpt lat=\"1\" lon=\"2\">" + children + "</trkpt></trkseg></trk></gpx>";
        };
        QTest::newRow("elevation and time with a fraction and a zone")
            << point("<ele> 12.5 </ele><time>2026-06-01T12:00:07.25+02:00</time>") << true;
        QTest::newRow("elevation by reference, time without zone") << point("<ele>&#49;2</ele><time>2026-06-01T10:00:00</time>") << true;
        // June has no 31st day. The point itself is good, so both readers have to keep it and
        // agree that it has neither elevation nor time.
        QTest::newRow("elevation and time that are none") << point("<ele>high</ele><time>2026-06-31T10:00:00Z</time>") << true;
        QTest::newRow("elevation in exponent form, empty time") << point("<ele>1e3</ele><time/>") << true;
        QTest::newRow("second elevation, time of another namespace")
            << QByteArray("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:x=\"urn:x\"><trk><trkseg><trkpt lat=\"1\" lon=\"2\">"
                          "<ele>1</ele><ele>2</ele><x:time>2026-06-01T10:00:00Z</x:time></trkpt></trkseg></trk></gpx>")
            << true;
        // A comment splits the text into two pieces, which the scanner leaves to the other reader.
        // Both then have to give the same elevation.
        QTest::newRow("elevation with markup") << point("<ele>1<!-- x -->2</ele>") << false;
        // U+FEFF inside a text is a character, not a byte order mark.
        QTest::newRow("U+FEFF starting a name") << named("\xEF\xBB\xBF"
                                                         "Fjord")
                                                << true;
        QTest::newRow("U+FEFF after a reference") << named("&amp;\xEF\xBB\xBF"
                                                           "Fjord")
                                                  << true;
        QTest::newRow("U+FEFF starting an elevation") << point("<ele>\xEF\xBB\xBF"
                                                               "12</ele>")
                                                      << true;
        // Before the declaration nothing may stand; NUL is no XML character.
        QTest::newRow("NUL before the declaration") << QByteArray(1, '\0') + "<?xml version=\"1.0\"?>" + head + segment << false;
        QTest::newRow("NUL after a byte order mark") << QByteArray("\xEF\xBB\xBF") + QByteArray(1, '\0') + head + segment << false;
        QTest::newRow("NUL in a name") << named(QByteArray("a\0b", 3)) << false;
        QTest::newRow("NUL after the root") << head + segment + QByteArray(1, '\0') << false;
        QTest::newRow("space before the declaration") << " <?xml version=\"1.0\"?>" + head + segment << false;
        QTest::newRow("comment before the declaration") << "<!-- x --><?xml version=\"1.0\"?>" + head + segment << false;
        // A text of exactly kMaxTextBytes is still within the limit, and the row below has one
        // byte more. The pair fixes the limit as inclusive.
        QTest::newRow("description of 1 MB") << head + "<metadata><desc>" + QByteArray(CTrackFormat::kMaxTextBytes, 'd')
                                                    + "</desc></metadata>" + segment
                                             << true;
        QTest::newRow("description beyond 1 MB")
            << head + "<metadata><desc>" + QByteArray(CTrackFormat::kMaxTextBytes + 1, 'd') + "</desc></metadata>" + segment << false;
        QTest::newRow("declaration beyond 1 MB")
            << "<?xml version=\"1.0\"" + QByteArray(CTrackFormat::kMaxTextBytes, ' ') + "?>" + head + segment << false;
        // The replacement puts the extra attributes in front of lat. The point has lat and lon
        // already, so 254 more make 256, the last number taken, and 255 more make 257.
        QTest::newRow("256 attributes") << point("").replace("lat=", attributes(254) + " lat=") << true;
        QTest::newRow("257 attributes") << point("").replace("lat=", attributes(255) + " lat=") << false;
        // Left to QXmlStreamReader, which reads them as well.
        QTest::newRow("exponent") << head + "<trk><trkseg><trkpt lat=\"1e1\" lon=\"5\"/></trkseg></trk></gpx>" << false;
        QTest::newRow("number with spaces") << head + "<trk><trkseg><trkpt lat=\" 5\" lon=\"+5\"/></trkseg></trk></gpx>" << false;
        QTest::newRow("number by reference") << head + "<trk><trkseg><trkpt lat=\"&#53;\" lon=\"5\"/></trkseg></trk></gpx>" << false;
        QTest::newRow("CDATA") << head + "<metadata><desc><![CDATA[<b>]]></desc></metadata>" + segment << false;
        QTest::newRow("name with markup") << named("a<!-- b -->c") << false;
        QTest::newRow("document type") << "<!DOCTYPE gpx>" + head + segment << false;
        // The byte 0xF8 is a letter in Latin-1 but cannot occur in UTF-8. The declaration names
        // the encoding, so the XML reader can convert it, while the scanner is expected to leave
        // it alone.
        QTest::newRow("Latin-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + named("Fj\xF8rd") << false;
        QTest::newRow("namespace below the root")
            << head + "<trk xmlns:y=\"urn:y\"><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk></gpx>" << false;
        QTest::newRow("default namespace below the root")
            << head + "<trk><trkseg xmlns=\"urn:y\"><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>" + segment.sliced(5) << false;
        QTest::newRow("prefixed root") << QByteArray("<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:trk><g:trkseg>"
                                                     "<g:trkpt lat=\"1\" lon=\"1\"/></g:trkseg></g:trk></g:gpx>")
                                       << false;
        // Faults: QXmlStreamReader gives the error.
        QTest::newRow("mismatched end tag") << head + "<trk><trkseg></trk></trkseg></gpx>" << false;
        QTest::newRow("unknown entity") << named("&nbsp;") << false;
        QTest::newRow("bad UTF-8") << named("\xC3\x28") << false;
        QTest::newRow("overlong UTF-8") << named("\xC0\xAF") << false;
        QTest::newRow("surrogate in UTF-8") << named("\xED\xA0\x80") << false;
        QTest::newRow("control character") << named(QByteArray("a\x01b")) << false;
        QTest::newRow("reference to no character") << named("&#0;") << false;
        QTest::newRow("duplicate attribute") << head + "<trk><trkseg><trkpt lat=\"1\" lat=\"2\" lon=\"1\"/></trkseg></trk></gpx>" << false;
        QTest::newRow("attributes without space") << head + "<trk><trkseg><trkpt lat=\"1\"lon=\"1\"/></trkseg></trk></gpx>" << false;
        QTest::newRow("undeclared prefix") << head + "<y:ext/>" + segment << false;
        QTest::newRow("two roots") << head + segment + "<gpx/>" << false;
        QTest::newRow("text after the root") << head + segment + "x" << false;
        QTest::newRow("double hyphen in a comment") << head + "<!-- a -- b -->" + segment << false;
        QTest::newRow("end of CDATA in text") << head + "]]>" + segment << false;
        QTest::newRow("declaration not at the start") << " <?xml version=\"1.0\"?>" + head + segment << false;
        // The XML is well formed and only the value is out of range. The scanner gives no message
        // of its own but declines, and the error comes from the other reader with its position.
        QTest::newRow("latitude beyond 90") << head + "<trk><trkseg><trkpt lat=\"90.1\" lon=\"5\"/></trkseg></trk></gpx>" << false;
        // A hexadecimal escape takes in as many hexadecimal digits as follow it, so "\x85b" would
        // be one escape and not a byte with a letter behind it. Kept in arrays of their own, the
        // bytes can be joined with the letters b and c.
        const QByteArray nextLine = "\xC2\x85", nonCharacter = "\xEF\xB7\x90"; // U+0085, U+FDD0
        QTest::newRow("C1 control and noncharacter") << named("a" + nextLine + "b" + nonCharacter + "c") << true;
        QTest::newRow("U+FFFE") << named("a\xEF\xBF\xBE") << false;
        // The scanner accepts the file, since it found nothing it could not read. That no points
        // came of it is noticed only afterwards, so true in this column does not mean that parse()
        // succeeds.
        QTest::newRow("no points (scanned, the reader gives the error)") << head + "<trk><trkseg/></trk></gpx>" << true;
        // Ten characters off the end take away the root's end tag and most of the track's, so the
        // document stops inside "</".
        QTest::newRow("cut short") << (head + segment).chopped(10) << false;
        QTest::newRow("less-than in a value") << head + "<trk><trkseg><trkpt lat=\"1\" lon=\"1\" x=\"<\"/></trkseg></trk></gpx>" << false;
    }

    void scannerAgreesWithXmlReader()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, scanned);

        QVERIFY(!data.isEmpty());
        CGpxTrack::gpx_t gpx;
        // The scanner is called directly first, because parse() does not tell which way it took. A
        // good file that silently went the slow way would otherwise pass.
        QCOMPARE(CGpxScanner::scan(data, gpx), scanned);
        CTrackFormat::track_t both, reference;
        const bool read = CGpxTrack::parse("t.gpx", data, both);
        // Both may refuse the file; then the comparison of the errors at the end is what counts.
        // The same file name is given to both, as it becomes part of the error.
        QCOMPARE(read, CGpxTrack::parseWithXmlReader("t.gpx", data, reference));
        // Equal lists mean equal numbers of lines and of points in each. The loop below relies on
        // that when it uses the indexes of one result on the other, and a failed QCOMPARE leaves
        // the function before it starts.
        QCOMPARE(describe(both.lines), describe(reference.lines));
        for (qsizetype i = 0; i < both.lines.size(); ++i) {
            for (qsizetype k = 0; k < both.lines[i].size(); ++k) {
                QCOMPARE(both.lines[i][k].lat, reference.lines[i][k].lat); // to the last bit
                QCOMPARE(both.lines[i][k].lon, reference.lines[i][k].lon);
                // Time and elevation may be NaN in both results, which has to count as equal here.
                QVERIFY(sameBits(both.lines[i][k].time, reference.lines[i][k].time));
                QVERIFY(sameBits(both.lines[i][k].elevation, reference.lines[i][k].elevation));
            }
        }
        QCOMPARE(both.name, reference.name);
        QCOMPARE(both.error, reference.error);
    }

    void readsFit_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("name");

        // The common beginning of the files below. It is const, so a row has to copy it before
        // going on, and no row can disturb another. The expected name "activity" is that of the
        // file readsFit writes, used where no course gives one.
        const FitWriter head = FitWriter().define(0, kFileId, {{0, 1, kEnum}}).data(0, "\x04");
        // A lap has positions of its own, in sint32 fields just like a record's, but under other
        // field numbers and another global message. It lies between two records and must neither
        // become a point nor break the line. Negative values show that the numbers are read as
        // signed.
        QTest::newRow("records among other messages") << FitWriter(head)
                                                             .define(1, kRecord, kRecordFields)
                                                             .record(1, kHalfDegrees, -kOneAndAHalf)
                                                             .define(2, kLap, {{3, 4, kSint32}, {4, 4, kSint32}})
                                                             .data(2, fitNumber(kOneAndAHalf, 4) + fitNumber(kOneAndAHalf, 4))
                                                             .record(1, -kHalfDegrees, kOneAndAHalf)
                                                             .file()
                                                      << QStringList{"0.703125,-1.40625 -0.703125,1.40625"} << "activity";
        // The byte order belongs to the definition, not to the file: head is little-endian and the
        // record after it is not. Each definition has to keep its own order for the data messages
        // that follow.
        QTest::newRow("big-endian definition")
            << FitWriter(head).define(3, kRecord, kRecordFields, true).record(3, kOneAndAHalf, kHalfDegrees, true).file()
            << QStringList{"1.40625,0.703125"} << "activity";
        // The records have no timestamp field and no full timestamp came before them, so there is
        // nothing the offsets could be added to. The positions have to be read all the same.
        QTest::newRow("compressed timestamp headers") << FitWriter(head)
                                                             .define(2, kRecord, {{0, 4, kSint32}, {1, 4, kSint32}})
                                                             .compressed(2, 5, fitNumber(kHalfDegrees, 4) + fitNumber(kHalfDegrees, 4))
                                                             .compressed(2, 31, fitNumber(kOneAndAHalf, 4) + fitNumber(kOneAndAHalf, 4))
                                                             .file()
                                                      << QStringList{"0.703125,0.703125 1.40625,1.40625"} << "activity";
        // Two developer fields of 3 and 2 bytes match the five letters after the normal fields.
        // The second record is the real test: had the reader skipped a wrong number of bytes, it
        // would start in the wrong place.
        QTest::newRow("developer fields skipped by their size")
            << FitWriter(head)
                   .define(4, kRecord, kRecordFields, false, {{0, 3, 0}, {1, 2, 0}})
                   .data(4, fitNumber(1, 4) + fitNumber(kHalfDegrees, 4) + fitNumber(kHalfDegrees, 4) + "abcde")
                   .data(4, fitNumber(2, 4) + fitNumber(kOneAndAHalf, 4) + fitNumber(kHalfDegrees, 4) + "abcde")
                   .file()
            << QStringList{"0.703125,0.703125 1.40625,0.703125"} << "activity";
        // No fix yet, and position fields no record has.
        QTest::newRow("invalid or odd positions left out") << FitWriter(head)
                                                                  .define(1, kRecord, kRecordFields)
                                                                  .record(1, 0x7FFFFFFF, 0x7FFFFFFF)
                                                                  .record(1, kHalfDegrees, 0x7FFFFFFF)
                                                                  .record(1, kHalfDegrees, kHalfDegrees)
                                                                  .define(1, kRecord, {{0, 4, kUint32}, {1, 4, kSint32}})
                                                                  .data(1, fitNumber(kOneAndAHalf, 4) + fitNumber(kOneAndAHalf, 4))
                                                                  .define(1, kRecord, {{0, 8, kSint32}, {1, 4, kSint32}})
                                                                  .data(1, fitNumber(kOneAndAHalf, 8) + fitNumber(kOneAndAHalf, 4))
                                                                  .file()
                                                           << QStringList{"0.703125,0.703125"} << "activity";
        // The length 13 covers the one-byte field and the string field of 12: a space, the ten
        // characters of the name and a NUL. The expected name has neither the space nor the NUL.
        // Local type 0 is defined a second time, and the newer definition has to hold.
        QTest::newRow("course with its name, CRCs not set") << FitWriter(head)
                                                                   .define(0, kCourse, {{4, 1, kEnum}, {5, 12, kString}})
                                                                   .data(0, QByteArray("\x02 Fjord ride\0z", 13))
                                                                   .define(5, kRecord, kRecordFields)
                                                                   .record(5, kOneAndAHalf, kOneAndAHalf)
                                                                   .file(false)
                                                            << QStringList{"1.40625,1.40625"} << "Fjord ride";
        // Two activities one after another: no line joins them.
        QTest::newRow("chained files, a line each")
            << FitWriter(head).define(1, kRecord, kRecordFields).record(1, kHalfDegrees, kHalfDegrees).file()
                   + FitWriter(head).define(7, kRecord, kRecordFields).record(7, kOneAndAHalf, kOneAndAHalf).file()
            << QStringList{"0.703125,0.703125", "1.40625,1.40625"} << "activity";
        // A session message comes after the records it sums up, so it closes the line before it.
        // The two records before the first one form a line, the third record another, and the
        // closing session at the end must not leave an empty one.
        QTest::newRow("sessions of one file, a line each")
            << FitWriter(head)
                   .define(1, kRecord, kRecordFields)
                   .record(1, kHalfDegrees, kHalfDegrees)
                   .record(1, kHalfDegrees, kOneAndAHalf)
                   .define(2, kSession, {{253, 4, kUint32}})
                   .data(2, fitNumber(1000, 4))
                   .record(1, kOneAndAHalf, kOneAndAHalf)
                   .data(2, fitNumber(1001, 4))
                   .file()
            << QStringList{"0.703125,0.703125 0.703125,1.40625", "1.40625,1.40625"} << "activity";
    }

    // Timestamps count from 1989-12-31T00:00:00Z; a compressed header gives
    // the low five bits of the seconds since the last one; the altitude is
    // in fifths of a metre above -500 m, the enhanced one preferred.
    void readsFitTimes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("points");

        // The two counts differ by 1748779200 - 1117713600 = 631065600 seconds, the time from 1970
        // to the start of FIT's count. The value is also a multiple of 32, so its low five bits
        // are 0, which makes the offsets in the roll-over row easy to follow.
        const quint32 noon = 1117713600; // 2025-06-01T12:00:00Z: 1748779200 s after 1970
        const QList<fitfield_t> timed{{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}, {2, 2, kUint16}};
        // Builds the payload for the field list above it, in the same order: 4 + 4 + 4 + 2 = 14
        // bytes. The position is always the same, as these rows are about time and altitude.
        const auto at = [&](quint32 time, quint16 altitude) {
            return fitNumber(time, 4) + fitNumber(kHalfDegrees, 4) + fitNumber(kHalfDegrees, 4) + fitNumber(altitude, 2);
        };
        const FitWriter head = FitWriter().define(0, kFileId, {{0, 1, kEnum}}).data(0, "\x04");
        // 2552 fifths are 510.4 m, less 500 m gives the expected 10.4. 0xFFFF is the invalid value
        // of a uint16, so the second point has a time but no elevation, not one of 12607 m.
        QTest::newRow("timestamps and altitudes")
            << FitWriter(head).define(1, kRecord, timed).data(1, at(noon, 2552)).data(1, at(noon + 7, 0xFFFF)).file()
            << QStringList{"0.703125,0.703125 2025-06-01T12:00:00.000Z 10.4", "0.703125,0.703125 2025-06-01T12:00:07.000Z -"};
        // The full timestamp ends in the five bits 30. The offset 31 is one second on. The next,
        // 33 & 31 = 1, is smaller than 31, so the counter has wrapped and the time moves 1 + 32 -
        // 31 = 2 seconds, to noon + 33. Without the wrap it would go back 30 seconds.
        QTest::newRow("compressed timestamps roll over")
            << FitWriter(head)
                   .define(1, kRecord, timed)
                   .data(1, at(noon + 30, 2500))
                   .define(2, kRecord, {{0, 4, kSint32}, {1, 4, kSint32}})
                   .compressed(2, (noon + 31) & 31, fitNumber(kHalfDegrees, 4) + fitNumber(kHalfDegrees, 4))
                   .compressed(2, (noon + 33) & 31, fitNumber(kHalfDegrees, 4) + fitNumber(kHalfDegrees, 4))
                   .file()
            << QStringList{"0.703125,0.703125 2025-06-01T12:00:30.000Z 0", "0.703125,0.703125 2025-06-01T12:00:31.000Z -",
                           "0.703125,0.703125 2025-06-01T12:00:33.000Z -"};
        // Both altitudes are present: 2552 would give 10.4 m, while 12345 / 5 - 500 = 1969 is
        // expected. A timestamp as small as 1000 counts from when the device was switched on and
        // is no date, so the point gets no time.
        QTest::newRow("enhanced altitude before altitude, time since power-on")
            << FitWriter(head)
                   .define(1, kRecord, {{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}, {2, 2, kUint16}, {78, 4, kUint32}})
                   .data(1, at(1000, 2552) + fitNumber(12345, 4))
                   .file()
            << QStringList{"0.703125,0.703125 - 1969"};
    }

    void readsFitTimes()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, points);

        // Parsed from memory, with no file written: the name only serves for messages and for
        // telling the format.
        CTrackFile track;
        QVERIFY2(track.parse("ride.fit", data), qPrintable(track.errorString()));
        QCOMPARE(describeTimes(track.polylines()), points);
    }

    // Times as the text formats write them, against QDateTime's reading of
    // the same instant; NaN for texts that are no time.
    void parsesTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("instant"); // for QDateTime, empty for none

        QTest::newRow("UTC") << "2026-06-01T10:00:07Z"
                             << "2026-06-01T10:00:07Z";
        QTest::newRow("fraction") << "2026-06-01T10:00:07.25Z"
                                  << "2026-06-01T10:00:07.250Z";
        QTest::newRow("zone east") << "2026-06-01T12:00:07.5+02:00"
                                   << "2026-06-01T10:00:07.500Z";
        // The offset is subtracted: 19:30 plus 5:30 is 25:00, which is 01:00 on the next day and
        // here also in the next month. A parser that only changed the hour would fail.
        QTest::newRow("zone west, day before") << "2026-05-31T19:30:00-05:30"
                                               << "2026-06-01T01:00:00Z";
        // The texts come from between XML tags, so white space around them has to be allowed.
        QTest::newRow("no zone is UTC") << " 2026-06-01T10:00:00\n"
                                        << "2026-06-01T10:00:00Z";
        QTest::newRow("leap day") << "2024-02-29T23:59:59Z"
                                  << "2024-02-29T23:59:59Z";
        // One second before 1970 is -1, a proper time. That is why a missing time is told by NaN
        // and not by a negative number.
        QTest::newRow("before 1970") << "1969-12-31T23:59:59Z"
                                     << "1969-12-31T23:59:59Z";
        QTest::newRow("FIT epoch") << "1989-12-31T00:00:00Z"
                                   << "1989-12-31T00:00:00Z";
        QTest::newRow("no leap day") << "2023-02-29T10:00:00Z"
                                     << "";
        QTest::newRow("31st of June") << "2026-06-31T10:00:00Z"
                                      << "";
        QTest::newRow("date alone") << "2026-06-01"
                                    << "";
        QTest::newRow("hour 24") << "2026-06-01T24:00:00Z"
                                 << "";
        // Where a point or a zone is begun, its digits have to follow. The rows here cut such
        // parts off in the middle and expect the whole text to be refused, not the readable part
        // to be used.
        QTest::newRow("fraction without digits") << "2026-06-01T10:00:00.Z"
                                                 << "";
        QTest::newRow("zone without minutes") << "2026-06-01T10:00:00+02"
                                              << "";
        QTest::newRow("text after the zone") << "2026-06-01T10:00:00Zx"
                                             << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void parsesTimes()
    {
        QFETCH(QString, text);
        QFETCH(QString, instant);

        const double time = CTrackTime::parse(text);
        // An empty instant marks the rows where no time is expected. The return ends only this
        // row, and the message shows what number was found instead.
        if (instant.isEmpty()) {
            QVERIFY2(std::isnan(time), qPrintable(QString::number(time, 'f', 3)));
            return;
        }
        const QDateTime expected = QDateTime::fromString(instant, Qt::ISODateWithMs);
        // Guards the table itself: a mistyped instant would give an invalid QDateTime, and the
        // comparison would be with a meaningless number.
        QVERIFY(expected.isValid());
        QCOMPARE(qRound64(time * 1000.0), expected.toMSecsSinceEpoch());
    }

    // Each format's times and elevations where it has them; points without
    // either are still points, and times that go back or repeat are kept.
    void readsTimes_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("points");

        // The first time is 12:00:07.25 in a zone two hours east, thus 10:00:07.25. The second
        // lies before it and the third repeats it; neither is sorted or dropped. "yesterday" is no
        // time, but the point remains. Elevation and time are given in either order.
        QTest::newRow("GPX: fraction, zone, back and repeated, none")
            << "t.gpx"
            << kGpx11Head
                   + "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>3.5</ele><time>2026-06-01T12:00:07.25+02:00</time></trkpt>\n"
                     "<trkpt lat=\"1\" lon=\"3\"><time>2026-06-01T10:00:05Z</time></trkpt>\n"
                     "<trkpt lat=\"1\" lon=\"4\"><time>2026-06-01T10:00:05Z</time><ele>-2</ele></trkpt>\n"
                     "<trkpt lat=\"1\" lon=\"5\"><time>yesterday</time></trkpt></trkseg></trk></gpx>"
            << QStringList{"1,2 2026-06-01T10:00:07.250Z 3.5", "1,3 2026-06-01T10:00:05.000Z -", "1,4 2026-06-01T10:00:05.000Z -2",
                           "1,5 - -"};
        // The second trackpoint has a time and an altitude but no position, so it gives no point,
        // and its values must not slip into the next. The third therefore has no time, and 9
        // instead of 8. sliced(12) drops the opening tag, which the row has already written in
        // front of the altitude.
        QTest::newRow("TCX: time and altitude around the position")
            << "t.tcx"
            << kTcxHead
                   + "<Activities><Activity><Lap><Track><Trackpoint><Time>2026-06-01T10:00:00.5Z</Time>"
                     "<Position><LatitudeDegrees>1</LatitudeDegrees><LongitudeDegrees>2</LongitudeDegrees></Position>"
                     "<AltitudeMeters>7.25</AltitudeMeters></Trackpoint>"
                     "<Trackpoint><Time>2026-06-01T10:00:01Z</Time><AltitudeMeters>8</AltitudeMeters></Trackpoint>"
                     "<Trackpoint><AltitudeMeters>9</AltitudeMeters>"
                   + tcxPosition("1", "3").sliced(12) + "</Track></Lap></Activity></Activities></TrainingCenterDatabase>"
            << QStringList{"1,2 2026-06-01T10:00:00.500Z 7.25", "1,3 - 9"};
        // The times stand in a block before the positions and are matched by their order. The
        // second is earlier than the first and is kept as it is.
        QTest::newRow("KML gx:Track: a when per coord")
            << "t.kml"
            << kKmlHead
                   + "<Placemark><gx:Track><when>2026-06-01T10:00:00Z</when><when>2026-06-01T09:59:59Z</when>"
                     "<gx:coord>2 1 10</gx:coord><gx:coord>3 1</gx:coord></gx:Track></Placemark></kml>"
            << QStringList{"1,2 2026-06-01T10:00:00.000Z 10", "1,3 2026-06-01T09:59:59.000Z -"};
        // With one time for two positions it cannot be known which it belongs to, so neither point
        // gets one. The altitude of the first position does not depend on that and stays.
        QTest::newRow("KML gx:Track: whens that do not pair")
            << "t.kml"
            << kKmlHead
                   + "<Placemark><gx:Track><when>2026-06-01T10:00:00Z</when>"
                     "<gx:coord>2 1 10</gx:coord><gx:coord>3 1</gx:coord></gx:Track></Placemark></kml>"
            << QStringList{"1,2 - 10", "1,3 - -"};
        // The comment falls inside the second tuple, so the XML reader delivers its text in two
        // pieces, "3,1" and ",-4". They have to be joined before the text is split into tuples, or
        // the altitude would be torn off.
        QTest::newRow("KML LineString: altitudes, a tuple cut by a comment")
            << "t.kml"
            << kKmlHead
                   + "<Placemark><LineString><coordinates>\n 2,1,100.5 3,1<!-- x -->,-4 4,1\n</coordinates></LineString></Placemark></kml>"
            << QStringList{"1,2 - 100.5", "1,3 - -4", "1,4 - -"};
        // The times stand in the feature's properties and not in the geometry, so the two have to
        // be brought together by index. Equal times are both kept.
        QTest::newRow("GeoJSON LineString: coordTimes, third coordinate")
            << "t.geojson"
            << QByteArray("{\"type\": \"Feature\", \"properties\": {\"coordTimes\": [\"2026-06-01T10:00:00Z\", \"2026-06-01T10:00:00Z\"]},"
                          " \"geometry\": {\"type\": \"LineString\", \"coordinates\": [[2, 1, 5], [3, 1]]}}")
            << QStringList{"1,2 2026-06-01T10:00:00.000Z 5", "1,3 2026-06-01T10:00:00.000Z -"};
        // In a MultiLineString the times are a list for each line. The first line pairs; the
        // second has two positions and one time and loses only its own. The second feature has its
        // times under another key, which shows that nothing is carried over from the first.
        QTest::newRow("GeoJSON MultiLineString: times per line, one not pairing")
            << "t.geojson"
            << QByteArray("{\"type\": \"FeatureCollection\", \"features\": [{\"type\": \"Feature\", \"properties\": "
                          "{\"coordinateProperties\": {\"times\": [[\"2026-06-01T10:00:00.125Z\"], [\"2026-06-01T10:00:01Z\"]]}},"
                          " \"geometry\": {\"type\": \"MultiLineString\", \"coordinates\": [[[2, 1]], [[3, 1, 0], [4, 1]]]}},"
                          " {\"type\": \"Feature\", \"properties\": {\"times\": [\"2026-06-01T11:00:00Z\"]},"
                          " \"geometry\": {\"type\": \"LineString\", \"coordinates\": [[5, 1]]}}]}")
            << QStringList{"1,2 2026-06-01T10:00:00.125Z -", "1,3 - 0", "1,4 - -", "1,5 2026-06-01T11:00:00.000Z -"};
    }

    void readsTimes()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, points);

        CTrackFile track;
        QVERIFY2(track.parse(fileName, data), qPrintable(track.errorString()));
        QCOMPARE(describeTimes(track.polylines()), points);
    }

    void readsFit()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, lines);
        QFETCH(QString, name);

        // The name says nothing: the header tells FIT apart.
        const QString path = writeFile("activity.dat", data);
        QVERIFY(!path.isEmpty());
        CTrackFile track;
        QVERIFY2(track.read(path), qPrintable(track.errorString()));
        QCOMPARE(describe(track.polylines()), lines);
        QCOMPARE(track.name(), name);
    }

    void refusesFit_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error"); // after "PATH: "

        // Changed after the CRCs were made, or made without them, so that
        // only the fault at hand shows.
        const FitWriter good = FitWriter().define(0, kRecord, kRecordFields).record(0, kHalfDegrees, kHalfDegrees);
        // The file is 44 bytes long: the header to byte 13, a definition of 15 bytes at 14, a
        // record of 13 bytes at 29 and the CRC at 42. The offsets used below follow from this. The
        // changed copies without CRCs keep their zeros, so no CRC fault comes before the one
        // meant.
        const QByteArray file = good.file(), unchecked = good.file(false);
        const qsizetype crcAt = file.size() - 2;
        QByteArray headerCrc = file, fileCrc = file, dataSize = unchecked, architecture = unchecked, shortHeader = unchecked;
        // Byte 12 is the low byte of the header's CRC. The file's CRC no longer matches either, so
        // the row also expects the header to be checked first.
        headerCrc[12] = char(headerCrc[12] ^ 1);
        // Byte 20 is the number of the first field in the definition. The fault is expected as one
        // of the CRC, at the place of the CRC, so the sum has to be checked before the messages
        // are made sense of.
        fileCrc[20] = char(fileCrc[20] ^ 1);
        // The announced length becomes 29 instead of 28. With the two bytes of the CRC that asks
        // for 31 where 30 follow, the numbers the message below has to show.
        dataSize[4] = char(dataSize[4] + 1);
        architecture[16] = '\x02';
        shortHeader[0] = '\x0B';
        FitWriter cutDefinition = FitWriter(good).define(1, kRecord, kRecordFields);
        // Seven of the 15 bytes of the second definition are cut off, which leaves it ending
        // within its list of fields. file() then writes a length and CRCs that match the shorter
        // messages, so only the definition itself is at fault. It begins where the CRC stood in
        // the good file, hence crcAt in the message.
        cutDefinition.messages.chop(7);
        QTest::newRow("header's CRC") << "a.fit" << headerCrc << "at byte 12: the header's CRC does not match the header";
        QTest::newRow("file's CRC") << "a.fit" << fileCrc << QString("at byte %1: the file's CRC does not match its contents").arg(crcAt);
        QTest::newRow("data size beyond the file")
            << "a.fit" << dataSize
            << QString("at byte 4: the header announces %1 bytes of messages and their CRC; %2 follow it")
                   .arg(crcAt - 14 + 3)
                   .arg(crcAt - 14 + 2);
        QTest::newRow("unknown architecture") << "a.fit" << architecture << "at byte 16: a definition of the unknown architecture 2";
        QTest::newRow("header shorter than 12 bytes") << "a.fit" << shortHeader << "at byte 0: a header of 11 bytes, fewer than 12";
        QTest::newRow("file ends inside its header") << "a.fit" << file.first(13) << "at byte 0: the file ends inside its header";
        QTest::newRow("cut in the middle") << "a.fit" << file.first(30) << "at byte 4: the header announces";
        QTest::newRow("data before its definition") << "a.fit" << FitWriter().record(3, kHalfDegrees, kHalfDegrees).file()
                                                    << "at byte 14: a data message of local type 3 before its definition";
        QTest::newRow("compressed header before its definition")
            << "a.fit" << FitWriter(good).compressed(3, 0, fitNumber(1, 4)).file()
            << QString("at byte %1: a data message of local type 3 before its definition").arg(crcAt);
        // The definition asks for 12 bytes and two are there. The place given is that of the
        // message's header at byte 29, not where the bytes run out.
        QTest::newRow("message past the end") << "a.fit" << FitWriter().define(0, kRecord, kRecordFields).data(0, "\x01\x02").file()
                                              << "at byte 29: the message runs past the end of the messages";
        QTest::newRow("definition past the end")
            << "a.fit" << cutDefinition.file() << QString("at byte %1: the message runs past the end of the messages").arg(crcAt);
        // 1 << 30 semicircles are exactly 90 degrees and would be allowed. One more adds about
        // 8.4e-8, which the message rounds to 90.0000001.
        QTest::newRow("latitude beyond 90")
            << "a.fit" << FitWriter().define(0, kRecord, kRecordFields).record(0, (1 << 30) + 1, 0).file()
            << "at byte 29: a record at latitude 90.0000001, longitude 0.0000000: latitudes lie from -90 to 90";
        QTest::newRow("no record with a position")
            << "a.fit" << FitWriter().define(0, kRecord, kRecordFields).record(0, 0x7FFFFFFF, 0x7FFFFFFF).file()
            << "at byte 0: no record message with a position";
        // After the CRC another file may follow, as in the chained activities of readsFit. Two
        // zero bytes cannot be a header and have to be refused, not ignored.
        QTest::newRow("bytes after the CRC") << "a.fit" << file + QByteArray(2, '\0')
                                             << QString("at byte %1: bytes after the file's CRC").arg(file.size());
        // Here the suffix decides, as the content shows no known format. The error should speak of
        // FIT and not of bad XML.
        QTest::newRow("text under a .fit name") << "notes.fit" << QByteArray("ride on Sunday\n") << "at byte 0: not a FIT file";
    }

    void refusesFit()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QString, error);

        const QString path = writeFile(fileName, data);
        QVERIFY(!path.isEmpty());
        CTrackFile track;
        QVERIFY(!track.read(path));
        // Only the start is compared, because the row that cuts the file in the middle gives just
        // the first words of its message.
        QVERIFY2(track.errorString().startsWith(path + ": " + error), qPrintable(track.errorString()));
        QVERIFY(track.polylines().isEmpty());
    }

    void readsCompressed_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("name");

        const QByteArray gpx = kGpx11Head + "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"3\" lon=\"4\"/></trkseg></trk></gpx>";
        // The gzip format allows several members one after another, whose contents belong
        // together. The cut at byte 100 lies within the root tag, so a reader that stopped after
        // the first member would be left with broken XML. Both suffixes are taken off the name.
        QTest::newRow("members joined") << "joined.gpx.gz" << gzip(gpx.first(100)) + gzip(gpx.sliced(100)) << QStringList{"1,2 3,4"}
                                        << "joined";
        QTest::newRow("GeoJSON without a suffix before .gz")
            << "line.GZ" << gzip("{\"type\": \"LineString\", \"coordinates\": [[1, 2], [3, 4]]}") << QStringList{"2,1 4,3"} << "line";
        QTest::newRow("FIT told by the suffix before .gz")
            << "ride.fit.gz" << gzip(FitWriter().define(0, kRecord, kRecordFields).record(0, kHalfDegrees, kHalfDegrees).file())
            << QStringList{"0.703125,0.703125"} << "ride";
        // A device left standing still writes the same point again and
        // again: its file compresses far more than a ride's, yet no bomb.
        QByteArray standing = kTcxHead + "<Activities><Activity><Lap><Track>";
        // sliced(12) and chopped(13) strip the trackpoint's own tags, leaving the bare <Position>
        // to stand between the other elements. Only the time changes from one point to the next,
        // which is what makes the text compress so well.
        for (int second = 0; second < 20000; ++second)
            standing += "<Trackpoint><Time>" + QDateTime::fromSecsSinceEpoch(1780000000 + second, Qt::UTC).toString(Qt::ISODate).toLatin1()
                        + "</Time>" + tcxPosition("61.4012000", "5.1503200").sliced(12).chopped(13)
                        + "<AltitudeMeters>10.0</AltitudeMeters><HeartRateBpm><Value>120</Value></HeartRateBpm></Trackpoint>\n";
        standing += "</Track></Lap></Activity></Activities></TrainingCenterDatabase>";
        // The 20000 points have to come out as one line with none merged, though they are equal.
        // describe() drops the trailing zeros, so 61.4012000 in the file is 61.4012 here.
        QTest::newRow("a device standing still")
            << "still.tcx.gz" << gzip(standing) << QStringList{QStringList(20000, "61.4012,5.15032").join(' ')} << "still";
    }

    void readsCompressed()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, lines);
        QFETCH(QString, name);

        const QString path = writeFile(fileName, data);
        QVERIFY(!path.isEmpty() && !data.isEmpty());
        CTrackFile track;
        QVERIFY2(track.read(path), qPrintable(track.errorString()));
        QCOMPARE(describe(track.polylines()), lines);
        QCOMPARE(track.name(), name);
    }

    void refusesCompressed_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error"); // a pattern of what follows "PATH"

        const QByteArray gpx = kGpx11Head + "<rte><rtept lat=\"1\" lon=\"2\"/></rte></gpx>";
        const QByteArray good = gzip(gpx);
        QByteArray corrupt = good, checksum = good;
        // A gzip header without a file name is 10 bytes long, so byte 20 lies within the
        // compressed data.
        corrupt[20] = char(corrupt[20] ^ 0x55);
        // The trailer is eight bytes, four of checksum and four of length, so the sixth byte from
        // the end is part of the checksum. zlib notices the fault once it has read the four, hence
        // the place size - 4 in the row below.
        checksum[good.size() - 6] = char(checksum[good.size() - 6] ^ 1);
        // Where zlib sees the fault, and its words for it, depend on the fault.
        QTest::newRow("corrupt stream") << corrupt << ": at byte \\d+: corrupt compressed data \\(.+\\)$";
        QTest::newRow("wrong checksum")
            << checksum << QString(": at byte %1: corrupt compressed data \\(incorrect data check\\)$").arg(good.size() - 4);
        // Five bytes less end the data within the trailer. The text itself is complete by then and
        // still has to be refused, as nothing has confirmed it.
        QTest::newRow("cut short") << good.chopped(5) << QString(": at byte %1: the compressed data ends early$").arg(good.size() - 5);
        QTest::newRow("bytes after the stream")
            << good + "tail" << QString(": at byte %1: bytes after the compressed data$").arg(good.size());
        // An empty text is a valid gzip member, so the complaint comes from the XML reader and has
        // a line and a column instead of a byte.
        QTest::newRow("empty text") << gzip(QByteArray()) << ":1:1: Premature end of document.$";
        // The place is counted in the decompressed text, where a user would look for it: two lines
        // of head, the <rte> line, then 18 characters up to the end of the tag.
        QTest::newRow("fault in the text") << gzip(kGpx11Head + "<rte>\n  <rtept lat=\"5\"/></rte></gpx>")
                                           << ":4:19: a <rtept> without lat or lon$";
        // Compressed data that would inflate to more than a track file may
        // hold, or far beyond what any track compresses to, is refused while
        // it is counted, before it takes memory.
        QTest::newRow("beyond the limit")
            << gzip(compressibleMegabyte()).repeated(CTrackFile::kMaxBytes / (1 << 20) + 1)
            << QString(": more than %1 bytes once decompressed, the most a track file may hold$").arg(CTrackFile::kMaxBytes);
        // Zeros compress close to deflate's best, about a thousand to one, and so pass the ratio
        // of 250 although two megabytes are well below the limit on size. The row above stays
        // under that ratio and meets the limit on size instead.
        QTest::newRow("bomb") << gzip(QByteArray(1 << 20, '\0')).repeated(2)
                              << QString(": more than 250 times its size once decompressed, as only a decompression bomb inflates$");
    }

    void refusesCompressed()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);

        const QString path = writeFile("track.gpx.gz", data);
        QVERIFY(!path.isEmpty() && data.size() >= 20); // the smallest gzip member
        CTrackFile track;
        QVERIFY(!track.read(path));
        // The path may hold characters with a meaning in a pattern, at least the dots of its
        // suffixes, so it is escaped; the row's text is a pattern already. The ^ here and the $ at
        // the end of each row make the match cover the whole message.
        const QRegularExpression expected('^' + QRegularExpression::escape(path) + error);
        QVERIFY2(expected.match(track.errorString()).hasMatch(), qPrintable(track.errorString()));
        QVERIFY(track.polylines().isEmpty());
    }

    void readsTracks()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, lines);
        QFETCH(QString, name);

        const QString path = writeFile(fileName, data);
        QVERIFY(!path.isEmpty());
        CTrackFile track;
        QVERIFY2(track.read(path), qPrintable(track.errorString()));
        QCOMPARE(describe(track.polylines()), lines);
        QCOMPARE(track.name(), name);
    }

    // Hostile files stop where a limit is passed, before the work grows:
    // texts held whole, attributes checked against one another, entities
    // expanded, points beyond what a profile takes.
    void refusesBeyondLimits_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error"); // after "PATH:"

        const QString tooMany = QStringLiteral("an element with more than %1 attributes").arg(CTrackFormat::kMaxAttributes);
        const QString tooLong = QStringLiteral("a text of more than %1 bytes").arg(CTrackFormat::kMaxTextBytes);
        // One byte more than the limit, shared by the rows below, so they also fail if the limit
        // is off by one.
        const QByteArray text(CTrackFormat::kMaxTextBytes + 1, 'n');
        // Here and in the other rows on attributes the place is the start of the tag, not its end
        // as in malformed(): the element is refused before it is parsed.
        QTest::newRow("GPX point of 100,000 attributes")
            << "attributes.gpx"
            << kGpx11Head + "<trk><trkseg>\n<trkpt " + attributes(100000) + " lat=\"1\" lon=\"1\"/></trkseg></trk></gpx>"
            << "4:1: " + tooMany;
        QTest::newRow("GPX root of 50,000 prefixes")
            << "prefixes.gpx"
            << "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" " + attributes(50000, "xmlns:p") + "><trk/></gpx>"
            << "1:1: " + tooMany;
        QTest::newRow("TCX root of 50,000 prefixes") << "prefixes.tcx"
                                                     << "\n\n <TrainingCenterDatabase " + attributes(50000, "xmlns:p") + "/>"
                                                     << "3:2: " + tooMany;
        QTest::newRow("KML element of 100,000 attributes") << "attributes.kml" << kKmlHead + "<Placemark " + attributes(100000) + "/></kml>"
                                                           << "3:1: " + tooMany;
        // For a text the place is its first character. "<trk><name>" has 11 characters, which
        // gives 3:12; in the same way "<!--" gives 3:5 and the attribute's opening quote 3:16.
        QTest::newRow("GPX name beyond 1 MB") << "name.gpx" << kGpx11Head + "<trk><name>" + text + "</name></trk></gpx>"
                                              << "3:12: " + tooLong;
        QTest::newRow("TCX comment beyond 1 MB") << "comment.tcx" << kTcxHead + "<!--" + text + "-->"
                                                 << "3:5: " + tooLong;
        QTest::newRow("KML attribute value beyond 1 MB") << "value.kml" << kKmlHead + "<Placemark id=\"" + text + "\"/></kml>"
                                                         << "3:16: " + tooLong;
        QTest::newRow("KML name beyond 1 MB") << "name.kml" << kKmlHead + "<Document><name>" + text + "</name></Document></kml>"
                                              << "3:17: " + tooLong;
        // The entity here is harmless in size. The declaration alone is enough for the refusal, so
        // the reader need not work out how far an entity would expand.
        QTest::newRow("KML entity declaration")
            << "entity.kml"
            << QByteArray(
                   "<!DOCTYPE kml [<!ENTITY a \"aaaaaaaa\">]>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><name>&a;&a;</name></kml>")
            << QString("1:1: an entity declaration, which no track file needs");
        // Read from a file, the bytes are checked as they are read, piece
        // by piece: an excess far in, across a piece's end, gives the same.
        QByteArray points;
        // 20 << 20 bytes are 20 MB. The number in the latitude makes the points differ, and each
        // ends with a line break, so the lines can be counted for the row below.
        for (int i = 0; points.size() < (20 << 20); ++i)
            points += "<trkpt lat=\"1." + QByteArray::number(i) + "\" lon=\"2\"/>\n";
        QTest::newRow("GPX name beyond 1 MB after 20 MB of points")
            << "late.gpx" << kGpx11Head + "<trk><trkseg>" + points + "</trkseg><name>" + text + "</name></trk></gpx>"
            << QStringLiteral("%1:16: ").arg(points.count('\n') + 3) + tooLong;
        // kMaxPoints positions fill the first line and are still allowed; the one on the second
        // line is too many. Its place, 2:1, shows that the reader stopped at that very point.
        QTest::newRow("GeoJSON of more points than a profile takes")
            << "many.geojson"
            << "{\"type\": \"LineString\", \"coordinates\": [" + QByteArray("[0,0],").repeated(CTrackFormat::kMaxPoints) + "\n[1,1]]}"
            << "2:1: " + CTrackFormat::tooManyPoints();
    }

    void refusesBeyondLimits()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QString, error);

        // Each row is refused twice, from memory and from a file, with the same words behind the
        // name. As the path through a file checks the bytes while it reads them, this keeps the
        // two ways from drifting apart.
        CTrackFile track;
        QVERIFY(!track.parse(fileName, data));
        QCOMPARE(track.errorString(), fileName + ':' + error);
        QVERIFY(track.polylines().isEmpty());
        const QString path = writeFile(fileName, data);
        QVERIFY(!path.isEmpty());
        QVERIFY(!track.read(path));
        QCOMPARE(track.errorString(), path + ':' + error);
    }

    // The coordinates of a line are its points, bounded by their number,
    // not by the limit of a text.
    void readsCoordinatesBeyondTheTextLimit()
    {
        // Each tuple "1,2 " is four bytes long, so a quarter of the limit plus one more puts the
        // text just beyond it.
        const qsizetype points = CTrackFormat::kMaxTextBytes / 4 + 1;
        const QByteArray kml = kKmlHead + "<Placemark><LineString><coordinates>" + QByteArray("1,2 ").repeated(points)
                               + "</coordinates></LineString></Placemark></kml>";
        CTrackFile track;
        QVERIFY2(track.parse("long.kml", kml), qPrintable(track.errorString()));
        QCOMPARE(track.pointCount(), points);
        // Read from a file, past the first piece the reading checks.
        const QString path = writeFile("long.kml",
                                       QByteArray(kml).replace("<Placemark>", QByteArray("<Folder/>\n").repeated(2 << 20) + "<Placemark>"));
        QVERIFY(!path.isEmpty());
        // The file has about two million empty folders of ten bytes each in front of the line,
        // some 20 MB, so the long text starts far from the beginning. Both the limit on texts and
        // its exception for coordinates have to hold there as well.
        QVERIFY2(track.read(path), qPrintable(track.errorString()));
        QCOMPARE(track.pointCount(), points);
    }

    void malformed_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        // After "PATH:"; XML positions are where the reader stands, just
        // after the tag or at the end of the text, JSON ones where the
        // faulty value begins.
        QTest::addColumn<QString>("error");

        const QByteArray trkseg = kGpx11Head + "<trk><trkseg>\n";
        QTest::newRow("empty file") << "empty.gpx" << QByteArray() << "1:1: Premature end of document.";
        QTest::newRow("not XML") << "text.gpx" << QByteArray("hello, world\n") << "1:2: Start tag expected.";
        QTest::newRow("not GPX") << "svg.gpx" << QByteArray("<?xml version=\"1.0\"?>\n<svg><g/></svg>")
                                 << "2:6: not GPX: the root element is <svg>";
        QTest::newRow("not TCX") << "page.tcx" << QByteArray("<html><body/></html>") << "1:7: not TCX: the root element is <html>";
        QTest::newRow("not KML") << "page.kml" << QByteArray("\n<html/>") << "2:8: not KML: the root element is <html>";
        QTest::newRow("GPX of another version")
            << "v2.gpx" << QByteArray("<gpx xmlns=\"http://www.topografix.com/GPX/2/0\"/>") << "1:49: not GPX 1.0 or 1.1";
        // Faults of the document as a whole are placed behind the root's start tag: 2:80 here, and
        // likewise 2:92 for TCX and 2:90 for KML. The waypoint does not count as a point of a
        // track.
        QTest::newRow("GPX without points") << "none.gpx" << kGpx11Head + "<wpt lat=\"1\" lon=\"2\"/><trk><trkseg/></trk></gpx>\n"
                                            << "2:80: no track or route points";
        QTest::newRow("trkpt without lat") << "nolat.gpx" << trkseg + "<trkpt lon=\"5\"/>\n</trkseg></trk></gpx>"
                                           << "4:17: a <trkpt> without lat or lon";
        QTest::newRow("rtept without lon") << "nolon.gpx" << kGpx11Head + "<rte>\n  <rtept lat=\"5\"/></rte></gpx>"
                                           << "4:19: a <rtept> without lat or lon";
        // The tag is 27 characters long, so the reader stands at column 28. The message quotes the
        // attributes as they were written, which is why the row with "north" can show the word
        // itself.
        QTest::newRow("latitude beyond 90") << "lat.gpx" << trkseg + "<trkpt lat=\"90.5\" lon=\"5\"/></trkseg></trk></gpx>"
                                            << "4:28: a <trkpt> at lat 90.5, lon 5";
        QTest::newRow("longitude beyond 180") << "lon.gpx" << trkseg + "<trkpt lat=\"5\" lon=\"-180.01\"/></trkseg></trk></gpx>"
                                              << "4:31: a <trkpt> at lat 5, lon -180.01";
        QTest::newRow("lat not a number") << "nan.gpx" << trkseg + "<trkpt lat=\"north\" lon=\"5\"/></trkseg></trk></gpx>"
                                          << "4:29: a <trkpt> at lat north, lon 5";
        QTest::newRow("truncated GPX") << "cut.gpx" << trkseg + "<trkpt lat=\"5\" lon=\"5\"/><trkpt lat=\"5\" l"
                                       << "4:41: Premature end of document.";
        QTest::newRow("NUL before the declaration")
            << "nul.gpx" << QByteArray(1, '\0') + kGpx11Head + "<rte><rtept lat=\"1\" lon=\"1\"/></rte></gpx>"
            << "1:1: a NUL byte, which no XML text may hold";
        QTest::newRow("NUL in a TCX name") << "nul.tcx" << kTcxHead + "<Courses><Course><Name>a" + QByteArray(1, '\0') + "</Name>"
                                           << "3:25: a NUL byte, which no XML text may hold";
        QTest::newRow("garbage after GPX") << "tail.gpx" << kGpx11Head + "<rte><rtept lat=\"1\" lon=\"1\"/></rte></gpx>\n<gpx/>"
                                           << "4:7: Extra content at end of document.";

        const QByteArray tcxTrack = kTcxHead + "<Courses><Course><Track>\n";
        QTest::newRow("TCX position without longitude")
            << "nolon.tcx" << tcxTrack + "<Trackpoint><Position><LatitudeDegrees>5</LatitudeDegrees></Position></Trackpoint>"
            << "4:23: a <Position> without <LatitudeDegrees> or <LongitudeDegrees>";
        QTest::newRow("TCX latitude beyond 90") << "lat.tcx" << tcxTrack + "  " + tcxPosition(" -90.5 ", "5")
                                                << "4:25: a <Position> at latitude -90.5, longitude 5: latitudes lie from -90 to 90";
        QTest::newRow("TCX longitude not a number")
            << "lon.tcx" << tcxTrack + tcxPosition("5", "east") << "4:23: a <Position> at latitude 5, longitude east";
        QTest::newRow("TCX without positions")
            << "empty.tcx"
            << tcxTrack
                   + "<Trackpoint><Time>2026-06-01T10:00:00Z</Time></Trackpoint></Track></Course></Courses>"
                     "</TrainingCenterDatabase>"
            << "2:92: no <Trackpoint> with a <Position>";
        // 30 characters less remove the two last end tags and part of "</LongitudeDegrees>". 90 of
        // 120 characters remain, so the end is at column 91.
        QTest::newRow("truncated TCX") << "cut.tcx" << tcxTrack + tcxPosition("5", "5").chopped(30) << "4:91: Premature end of document.";

        const QByteArray kmlLine = kKmlHead + "<Placemark><LineString>\n";
        // The bad tuple is on the next line, but the place is the start of the text of
        // <coordinates>, column 16 after two spaces and the tag. The message therefore quotes the
        // tuple, so that it can be found.
        QTest::newRow("KML tuple without latitude")
            << "short.kml" << kmlLine + "  <coordinates>1,2,3\n 5.1;61.4</coordinates></LineString></Placemark></kml>"
            << "4:16: \"5.1;61.4\" is not longitude,latitude[,altitude]";
        QTest::newRow("KML longitude beyond 180")
            << "lon.kml" << kmlLine + "<coordinates>180.5,1</coordinates></LineString></Placemark></kml>"
            << "4:14: a point at longitude 180.5, latitude 1: latitudes lie from -90 to 90, longitudes from -180 to 180";
        QTest::newRow("KML gx:coord without latitude")
            << "coord.kml" << kKmlHead + "<Placemark><gx:Track>\n<gx:coord>5.1</gx:coord></gx:Track></Placemark></kml>"
            << "4:11: \"5.1\" is not longitude latitude [altitude]";
        QTest::newRow("KML without lines") << "points.kml"
                                           << kKmlHead + "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark></kml>"
                                           << "2:90: no <LineString> or <gx:Track> with points";
        QTest::newRow("KML with an undeclared prefix") << "prefix.kml" << kKmlHead + "<Placemark><y:LineString/></Placemark></kml>"
                                                       << "3:27: Namespace prefix 'y' not declared";

        QTest::newRow("not JSON") << "bad.geojson" << QByteArray("{\"type\": \"LineString\",\n  coordinates: []}")
                                  << "2:4: unterminated object";
        QTest::newRow("truncated GeoJSON") << "cut.geojson" << QByteArray("{\"type\": \"LineString\", \"coordinates\": [[1, 2],\n [3")
                                           << "2:4: invalid termination by number";
        QTest::newRow("JSON but not GeoJSON") << "other.json" << QByteArray("{\"name\": \"x\"}")
                                              << "1:1: not GeoJSON: an object without a \"type\" (the top level)";
        // The place is the object with the unknown type, and the words in brackets give the way to
        // it within the document. Both are needed, as files written by programs often are one long
        // line.
        QTest::newRow("unknown GeoJSON type") << "topo.json"
                                              << QByteArray(
                                                     "{\"type\": \"FeatureCollection\", \"features\": [\n {\"type\": \"Topology\"}]}")
                                              << "2:2: not GeoJSON: unknown type \"Topology\" (features[0])";
        QTest::newRow("GeoJSON without lines") << "points.geojson" << QByteArray("\n\n  {\"type\": \"Point\", \"coordinates\": [1, 2]}")
                                               << "3:3: no LineString or MultiLineString with points";
        QTest::newRow("position without latitude")
            << "short.geojson" << QByteArray("{\"type\": \"LineString\",\n \"coordinates\": [[1, 2], [3]]}")
            << "2:26: a position must be [longitude, latitude] (coordinates[1])";
        // The coordinates come before the type. Members of a JSON object have no order, so the
        // reader cannot count on knowing the geometry when it meets them. The strings "1" and "2"
        // are not taken for numbers.
        QTest::newRow("position of strings")
            << "strings.geojson"
            << QByteArray("{\"type\": \"Feature\", \"geometry\": {\"coordinates\": [[\"1\", \"2\"]], \"type\": \"LineString\"}}")
            << "1:50: a position must be [longitude, latitude] (geometry.coordinates[0])";
        QTest::newRow("GeoJSON latitude beyond 90")
            << "lat.geojson" << QByteArray("{\"type\": \"MultiLineString\", \"coordinates\": [[[0, 0]],\n  [[1, 1], [2, 91]]]}")
            << "2:12: a point at longitude 2, latitude 91";
        QTest::newRow("features not an array") << "fc.geojson" << QByteArray("{\"type\": \"FeatureCollection\", \"features\": {}}")
                                               << "1:43: \"features\" must be an array (features)";
    }

    void malformed()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QString, error);

        const QString path = writeFile(fileName, data);
        QVERIFY(!path.isEmpty());
        CTrackFile track;
        // A good file first, so that a refused one is seen to drop it.
        QVERIFY(track.parse("good.gpx", kGpx11Head + "<rte><rtept lat=\"1\" lon=\"1\"/></rte></gpx>"));
        QVERIFY(!track.read(path));
        // Only the start is compared, so a row may leave out the rest of a longer message, as the
        // one on a latitude of 90.5 does.
        QVERIFY2(track.errorString().startsWith(path + ':' + error), qPrintable(track.errorString()));
        QVERIFY(track.polylines().isEmpty());
    }

    // Refused before a byte is read: a pipe would block the first read.
    void refusesWhatIsNoTrackFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");

        const QString pipe = dir.filePath("pipe.gpx"), large = dir.filePath("large.gpx");
        QFile sparse(large); // ftruncate leaves a hole: no disk is used
        // Done step by step with &&, so the checked result says whether both files exist. The rows
        // keep only the paths: the sparse file is closed when this function returns but remains in
        // the directory for the test. Its size is what counts, and no content is ever written.
        const bool made = ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 && sparse.open(QIODevice::WriteOnly)
                          && sparse.resize(CTrackFile::kMaxBytes + 1);
        QVERIFY(made);
        QTest::newRow("pipe") << pipe << "not a regular file";
        // A device like this never ends, so a reader that went on until the end of the file would
        // not come back.
        QTest::newRow("device") << "/dev/zero"
                                << "not a regular file";
        QTest::newRow("directory") << dir.path() << "not a regular file";
        QTest::newRow("one byte above the limit")
            << large
            << QString("%1 bytes, more than the %2 a track file may hold").arg(CTrackFile::kMaxBytes + 1).arg(CTrackFile::kMaxBytes);
    }

    void refusesWhatIsNoTrackFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);

        CTrackFile track;
        QVERIFY(!track.read(path));
        // Here the message begins with "cannot read" and gives no place, unlike the faults within
        // a file, where the path and the line or byte come first.
        QCOMPARE(track.errorString(), "cannot read " + path + ": " + reason);
    }

#ifndef BRV_SANITIZED
    // Under an address-space limit a little above what the test uses, the
    // file, or what it inflates to, does not fit.
    void outOfMemory_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("size"); // bytes the file is made, when no data

        // Must stay within CTrackFile::kMaxBytes, or the file would be refused for its size before
        // any memory was asked for. It also has to be well above the 128 MB left free in the test.
        constexpr qint64 kLarge = 512 << 20;
        QTest::newRow("file") << "large.gpx" << QByteArray() << kLarge;
        // 512 members of one megabyte each inflate to the same size as the plain file, while the
        // data held by the test stays small.
        QTest::newRow("inflated") << "large.gpx.gz" << gzip(compressibleMegabyte()).repeated(kLarge >> 20) << qint64(0);
    }

    void outOfMemory()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(qint64, size);

        const QString path = writeFile(fileName, data);
        // Growing the empty file leaves a hole, so neither the disk nor this process has to hold
        // its 512 MB.
        QVERIFY(!path.isEmpty() && (size == 0 || QFile::resize(path, size)));
        rlimit limit;
        QVERIFY(::getrlimit(RLIMIT_AS, &limit) == 0);
        const rlimit saved = limit;
        // Only the soft limit is lowered; the hard one stays, so the process may raise it again by
        // itself. The room left is 128 MB above what is in use now, enough for small allocations
        // but not for 512 MB.
        limit.rlim_cur = addressSpace() + (128 << 20);
        CTrackFile track;
        QVERIFY(::setrlimit(RLIMIT_AS, &limit) == 0);
        // Nothing is checked between the two calls of setrlimit. A failing QVERIFY leaves the
        // function at once, and the low limit would then stay in force for the rest of the
        // program. The result is kept and looked at once the old limit is back.
        const bool read = track.read(path);
        QVERIFY(::setrlimit(RLIMIT_AS, &saved) == 0);
        QVERIFY(!read);
        // Running out of memory has to end as an ordinary refusal with a message and no lines, not
        // as an exception that leaves read().
        QCOMPARE(track.errorString(), path + ": out of memory while reading the track");
        QVERIFY(track.polylines().isEmpty());
    }
#endif

    void missingFile()
    {
        // The words after the path come from the system and may differ, so only the part before
        // them is compared.
        CTrackFile track;
        const QString path = dir.filePath("absent.gpx");
        QVERIFY(!track.read(path));
        QVERIFY2(track.errorString().startsWith("cannot read " + path + ": "), qPrintable(track.errorString()));
    }
};

// The guiless main sets up a QCoreApplication only, so the tests run without a display. The class
// with Q_OBJECT is defined in this source file and not in a header, which is why the moc output
// has to be included after it.
QTEST_GUILESS_MAIN(TestTrackFile)
#include "tst_trackfile.moc"
