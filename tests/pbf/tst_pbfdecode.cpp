// Decoding of single blocks: the protocol-buffer rules as the header and data
// blocks meet them, coordinates, delta coding, tag indexes and the result flag.

#include "CPbfReader.h"
#include "PbfWriter.h"

#include <QtTest>

#include <limits>

namespace {

// Encodes header blocks, primitive blocks and zlib streams by hand, passes them to CPbfReader's
// static functions and compares what comes back with tables of expected rows. Block tests go
// through parseBlock, which turns callbacks into text lines and an exception into its message, so
// partial delivery before a failure can be compared too. Header tests go through headerError and
// then look at the filled header. Many rows spell out raw bytes, because the cases of interest,
// such as overlong varints or lengths past the end, are ones a regular encoder would not produce.
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();

// What a block parse delivered, one line per node ("n<id> <lat> <lon>") or
// way ("w<id> [<refs>] <key>=<value>,..."), and how it ended.
struct outcome_t
{
    // Stays false when the parse throws, so it says something about the block only while error is
    // empty.
    bool result = false;
    QStringList lines;
    // Empty means the parse returned normally; the tests use that to decide whether the result is
    // worth comparing.
    QString error;
};

// Runs one parse with callbacks that append to the same list, so nodes and ways keep the order in
// which the reader delivered them. Lines gathered before an exception are kept, which lets a row
// state how far the reader got.
outcome_t parseBlock(const QByteArray& block, int what)
{
    outcome_t out;
    const CPbfReader::node_f onNode = [&](qint64 id, int lat, int lon) { out.lines << QString("n%1 %2 %3").arg(id).arg(lat).arg(lon); };
    // Tags are resolved here from string table indexes. The loop runs over the keys and reads a
    // value at the same position, so it relies on the reader having rejected unequal counts and
    // indexes outside the table before it makes the call.
    const CPbfReader::way_f onWay = [&](const CPbfReader::way_t& way, const QList<QByteArray>& strings) {
        QStringList refs;
        for (qint64 ref : way.refs)
            refs << QString::number(ref);
        QStringList tags;
        for (qsizetype i = 0; i < way.keys.size(); ++i)
            tags << QString::fromUtf8(strings.at(way.keys[i]) + "=" + strings.at(way.vals[i]));
        // Without tags the pattern would end in a blank after the bracket; trimming it makes a way
        // without tags read "w8 []".
        out.lines << QString("w%1 [%2] %3").arg(way.id).arg(refs.join(',')).arg(tags.join(',')).trimmed();
    };
    try {
        out.result = CPbfReader::parsePrimitiveBlock(block, what, onNode, onWay);
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

// Returns the exception's message, or an empty string when the header was parsed. The header is
// the caller's, so its fields can be checked afterwards.
QString headerError(const QByteArray& block, CPbfReader::header_t& header)
{
    try {
        CPbfReader::parseHeaderBlock(block, header);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

QByteArray repeat(char byte, int n)
{
    // Returning a QByteArray lets rows append a literal with +, as in nine bytes of 0x80 followed
    // by "\x01".
    return QByteArray(n, byte);
}

// A block with one group holding one way built from the given Way fields.
// The string table holds "", "highway" and "track".
QByteArray wayBlock(const PbMessage& way)
{
    // The empty string takes index 0, so "highway" is 1, "track" is 2 and the table's count is 3.
    // The index rows in ways_data depend on these numbers.
    return PbfBlock().strings({"highway", "track"}).group(PbMessage().message(3, way)).bytes();
}

} // namespace

// Qt Test runs each private slot once per row of the slot with the same name plus _data. The two
// helpers stand outside the slots section so that they are not run as tests themselves; they work
// for several tests because QTest::addColumn and QFETCH act on whichever test is current.
class TestPbfDecode : public QObject
{
    Q_OBJECT

    void addBlockColumns()
    {
        // The names and types must agree with the QFETCH lines in checkBlock, and each row has to
        // stream its values in this order.
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("what");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error");
    }

    // Compares the error first, then the lines, also for a failing block, since what was delivered
    // before the exception is part of the expectation. The result is compared just for blocks that
    // parse, as a throwing parse returns none.
    void checkBlock()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, what);
        QFETCH(bool, result);
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        const outcome_t out = parseBlock(block, what);
        QCOMPARE(out.error, error);
        QCOMPARE(out.lines, lines);
        if (error.isEmpty())
            QCOMPARE(out.result, result);
    }

private slots:
    // Varints as the header's replication timestamp (a raw 64-bit varint).
    void varint_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<QString>("error");

        QTest::newRow("one byte") << QByteArray("\x05") << qint64(5) << "";
        // Each byte carries seven bits, lowest group first: 0xac gives 44 and 0x02 gives 2 * 128 =
        // 256, together 300.
        QTest::newRow("two bytes") << QByteArray("\xac\x02") << qint64(300) << "";
        // The length 3 is given because a QByteArray made from a plain literal would stop at the
        // zero byte and lose the end of the varint.
        QTest::newRow("redundant zero continuation") << QByteArray("\x81\x80\x00", 3) << qint64(1) << "";
        // Nine bytes fill bits 0 to 62 with zeros, and the tenth puts its lowest bit at bit 63,
        // which read as a signed number is the smallest qint64.
        QTest::newRow("ten bytes, top bit only") << repeat('\x80', 9) + "\x01" << kInt64Min << "";
        // The tenth byte has room for one bit. The set bit of 0x02 would land at bit 64, so it is
        // dropped without an error and the value is 0.
        QTest::newRow("ten bytes, tenth drops its high bits") << repeat('\x80', 9) + "\x02" << qint64(0) << "";
        QTest::newRow("ten bytes, all ones") << repeat('\xff', 9) + "\x01" << qint64(-1) << "";
        QTest::newRow("tenth byte continues") << repeat('\xff', 10) + "\x01" << qint64(0) << "varint too long";
        // Both the length limit and the end of the data are reached here. The limit has to win:
        // after ten continuation bytes no further byte could make the varint valid, whereas two of
        // them, as in the next row, are merely cut off.
        QTest::newRow("ten continuation bytes at the end") << repeat('\x80', 10) << qint64(0) << "varint too long";
        QTest::newRow("ends inside") << QByteArray("\x80\x80") << qint64(0) << "truncated varint";
        QTest::newRow("missing") << QByteArray() << qint64(0) << "truncated varint";
    }

    void varint()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        QFETCH(QString, error);
        CPbfReader::header_t header;
        // The value ends the block, so a varint that lacks its last byte meets the end of the data
        // and not the bytes of another field.
        QCOMPARE(headerError(pbKey(32, eWireVarint) + value, header), error);
        if (error.isEmpty())
            QCOMPARE(header.replicationTimestamp, expected);
    }

    // Fields nobody decodes are skipped by their wire type; a writing program
    // after them shows that the cursor landed on the next field.
    void skip_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("last");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("error");

        // Field 99 with each wire type that can be skipped: 0 is a varint, 1 eight bytes, 2 a
        // length and that many bytes, 5 four bytes. The rows append the payload, complete or cut.
        const QByteArray v = pbKey(99, 0), f64 = pbKey(99, 1), b = pbKey(99, 2), f32 = pbKey(99, 5);
        QTest::newRow("varint") << v + pbVarint(300) << false << "ok"
                                << "";
        QTest::newRow("ten-byte varint") << v + repeat('\xff', 9) + "\x01" << false << "ok"
                                         << "";
        QTest::newRow("eleven-byte varint") << v + repeat('\xff', 10) + "\x01" << false << ""
                                            << "varint too long";
        QTest::newRow("varint cut off") << v + "\x80\x80" << true << ""
                                        << "truncated varint";
        QTest::newRow("fixed64") << f64 + repeat('\x01', 8) << false << "ok"
                                 << "";
        // A field that ends exactly at the end of the block is complete. This row and the next,
        // one byte shorter, hold the bounds check to the exact byte.
        QTest::newRow("fixed64 up to the end") << f64 + repeat('\x01', 8) << true << ""
                                               << "";
        // This must be the last field: with the program field behind it, the missing eighth byte
        // would be taken from there and the error would show up elsewhere or not at all.
        QTest::newRow("fixed64 one short") << f64 + repeat('\x01', 7) << true << ""
                                           << "truncated field";
        QTest::newRow("fixed32") << f32 + repeat('\x01', 4) << false << "ok"
                                 << "";
        QTest::newRow("fixed32 one short") << f32 + repeat('\x01', 3) << true << ""
                                           << "truncated field";
        QTest::newRow("bytes") << b + pbVarint(3) + "abc" << false << "ok"
                               << "";
        QTest::newRow("bytes up to the end") << b + pbVarint(3) + "abc" << true << ""
                                             << "";
        QTest::newRow("bytes one past the end") << b + pbVarint(4) + "abc" << true << ""
                                                << "truncated field";
        // As a signed 64-bit number this length is negative, and the next row's is -1. Adding
        // either to the cursor would move it backwards or wrap, so the length has to be compared
        // as unsigned with the bytes that remain.
        QTest::newRow("bytes of length 2^63") << b + pbVarint(quint64(1) << 63) + "abc" << false << ""
                                              << "truncated field";
        QTest::newRow("bytes of length 2^64-1") << b + pbVarint(~quint64(0)) + "abc" << false << ""
                                                << "truncated field";
        QTest::newRow("bytes length cut off") << b + "\x80" << true << ""
                                              << "truncated varint";
        // Wire types 3 and 4 are the group markers of protocol buffers, 6 and 7 are not defined.
        // None of them tells how long the field is, so the reader cannot step over it and has to
        // throw.
        for (unsigned int wireType : {3u, 4u, 6u, 7u})
            QTest::addRow("wire type %u", wireType) << pbKey(99, wireType) + "\x00" << false << ""
                                                    << "unsupported wire type";
        // Field numbers are the key shifted right by 3, truncated to 32 bits.
        QTest::newRow("key beyond 32 bits") << pbVarint(((quint64(1) << 32) | 16) << 3 | 2) + pbVarint(3) + "big" << true << "big"
                                            << "";
    }

    void skip()
    {
        QFETCH(QByteArray, field);
        QFETCH(bool, last);
        QFETCH(QString, program);
        QFETCH(QString, error);
        // Unless the row wants its field at the very end, field 16 follows with "ok". It is read
        // correctly just when the skipped field took up exactly its own bytes.
        const QByteArray block = last ? field : field + PbMessage().bytes(16, "ok").data;
        CPbfReader::header_t header;
        QCOMPARE(headerError(block, header), error);
        if (error.isEmpty())
            QCOMPARE(header.writingProgram, program);
    }

    void header_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("hasBbox");
        QTest::addColumn<QList<double>>("bbox"); // left, right, top, bottom
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<QStringList>("optional");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("source");
        QTest::addColumn<qint64>("timestamp");

        const QList<double> none{0, 0, 0, 0};
        QTest::newRow("empty") << QByteArray() << false << none << QStringList() << QStringList() << ""
                               << "" << qint64(0);
        // The box is stored in billionths of a degree, zigzag coded, in the order left, right,
        // top, bottom: -1000000000 becomes -1.0 and 47500000000 becomes 47.5.
        QTest::newRow("bbox")
            << PbMessage().message(1, PbMessage().sint(1, -1000000000).sint(2, 2500000000).sint(3, 48000000000).sint(4, 47500000000)).data
            << true << QList<double>{-1.0, 2.5, 48.0, 47.5} << QStringList() << QStringList() << ""
            << "" << qint64(0);
        // The presence of the field sets hasBbox, not its content, and the four edges keep their
        // zeros.
        QTest::newRow("empty bbox") << PbMessage().bytes(1, "").data << true << none << QStringList() << QStringList() << ""
                                    << "" << qint64(0);
        // Fields 1 and 2 come with the wrong wire type and field 5 is unknown, so all three are
        // skipped. Field 3 comes twice and the later value, -0.5, stays.
        QTest::newRow("bbox with odd fields")
            << PbMessage().message(1, PbMessage().fixed32(1, 5).sint(5, 7).bytes(2, "x").sint(3, 1000000000).sint(3, -500000000)).data
            << true << QList<double>{0, 0, -0.5, 0} << QStringList() << QStringList() << ""
            << "" << qint64(0);
        // With another wire type the field counts as unknown, so hasBbox stays false and no error
        // is raised.
        QTest::newRow("bbox as varint") << PbMessage().varint(1, 5).data << false << none << QStringList() << QStringList() << ""
                                        << "" << qint64(0);
        QTest::newRow("features in file order")
            << PbMessage().bytes(4, "OsmSchema-V0.6").bytes(5, "Has_Metadata").bytes(4, "DenseNodes").bytes(5, "Sort.Type_then_ID").data
            << false << none << QStringList{"OsmSchema-V0.6", "DenseNodes"} << QStringList{"Has_Metadata", "Sort.Type_then_ID"} << ""
            << "" << qint64(0);
        QTest::newRow("texts, the later wins") << PbMessage().bytes(16, "first").bytes(17, "src").bytes(16, "caf\xc3\xa9").data << false
                                               << none << QStringList() << QStringList() << "café"
                                               << "src" << qint64(0);
        // Of the three fields the timestamp, field 32, is compared. Fields 33 and 34 are there to
        // show that they do not disturb it.
        QTest::newRow("replication fields")
            << PbMessage().varint(32, 1618950000).varint(33, 2947).bytes(34, "http://example.org/updates").data << false << none
            << QStringList() << QStringList() << ""
            << "" << qint64(1618950000);
        QTest::newRow("listed fields with other wire types")
            << PbMessage().varint(4, 1).varint(5, 1).varint(16, 1).fixed32(17, 1).bytes(32, "x").data << false << none << QStringList()
            << QStringList() << ""
            << "" << qint64(0);
    }

    void header()
    {
        QFETCH(QByteArray, block);
        QFETCH(bool, hasBbox);
        QFETCH(QList<double>, bbox);
        QFETCH(QStringList, required);
        QFETCH(QStringList, optional);
        QFETCH(QString, program);
        QFETCH(QString, source);
        QFETCH(qint64, timestamp);
        CPbfReader::header_t h;
        QCOMPARE(headerError(block, h), QString());
        QCOMPARE(h.hasBbox, hasBbox);
        // The inner parentheses are needed because the preprocessor does not treat braces as
        // grouping and would split the list at its commas into further macro arguments.
        QCOMPARE((QList<double>{h.left, h.right, h.top, h.bottom}), bbox);
        QCOMPARE(h.requiredFeatures, required);
        QCOMPARE(h.optionalFeatures, optional);
        QCOMPARE(h.writingProgram, program);
        QCOMPARE(h.source, source);
        QCOMPARE(h.replicationTimestamp, timestamp);
    }

    // Stored coordinates through the block's granularity and offsets, the
    // same for a plain node and for a dense node.
    void coordinates_data()
    {
        QTest::addColumn<bool>("blockFields");
        QTest::addColumn<qint64>("granularity");
        QTest::addColumn<qint64>("latOffset");
        QTest::addColumn<qint64>("lonOffset");
        QTest::addColumn<qint64>("lat");
        QTest::addColumn<qint64>("lon");
        // The result is in units of 1e-7 degrees, that is (offset + granularity * stored value) /
        // 100, with the sum in billionths of a degree.
        QTest::addColumn<int>("latE7");
        QTest::addColumn<int>("lonE7");
        QTest::addColumn<QString>("error");

        const QString range = "coordinate out of range";
        // Without the block fields, granularity 100 and offsets of 0 apply, so stored values come
        // out unchanged. The three zeros of this row are not written to the block.
        QTest::newRow("defaults") << false << qint64(0) << qint64(0) << qint64(0) << qint64(515000000) << qint64(-1000000) << 515000000
                                  << -1000000 << "";
        // The limits themselves are valid: 90 degrees is 900000000 and 180 degrees is 1800000000.
        // The rows for one unit more must fail.
        QTest::newRow("north and east limits") << true << qint64(100) << qint64(0) << qint64(0) << qint64(900000000) << qint64(1800000000)
                                               << 900000000 << 1800000000 << "";
        QTest::newRow("south and west limits") << true << qint64(100) << qint64(0) << qint64(0) << qint64(-900000000) << qint64(-1800000000)
                                               << -900000000 << -1800000000 << "";
        QTest::newRow("past north") << true << qint64(100) << qint64(0) << qint64(0) << qint64(900000001) << qint64(0) << 0 << 0 << range;
        QTest::newRow("past south") << true << qint64(100) << qint64(0) << qint64(0) << qint64(-900000001) << qint64(0) << 0 << 0 << range;
        QTest::newRow("past west") << true << qint64(100) << qint64(0) << qint64(0) << qint64(0) << qint64(-1800000001) << 0 << 0 << range;
        // 900000001 is too much for a latitude but fine for a longitude, so the row fails if both
        // are held to the same limit.
        QTest::newRow("longitude beyond the latitude limit")
            << true << qint64(100) << qint64(0) << qint64(0) << qint64(0) << qint64(900000001) << 0 << 900000001 << "";
        // 51123456789 / 100 is 511234567.89. The fraction is cut off, not rounded, and the
        // negative longitude gives the same digits.
        QTest::newRow("nanodegrees truncate") << true << qint64(1) << qint64(0) << qint64(0) << qint64(51123456789) << qint64(-51123456789)
                                              << 511234567 << -511234567 << "";
        // -150 / 100 gives -1 and -99 / 100 gives 0, as integer division does in C++. Rounding
        // down would give -2 and -1.
        QTest::newRow("toward zero") << true << qint64(1) << qint64(0) << qint64(0) << qint64(-150) << qint64(-99) << -1 << 0 << "";
        // Latitude: 500 + 1000 * 3 = 3500, divided by 100 is 35. Longitude: -700 + 1000 * 4 =
        // 3300, which gives 33. The different offsets also show whether the two are swapped.
        QTest::newRow("offsets") << true << qint64(1000) << qint64(500) << qint64(-700) << qint64(3) << qint64(4) << 35 << 33 << "";
        QTest::newRow("offset pushes past the limit")
            << true << qint64(100) << qint64(100) << qint64(0) << qint64(900000000) << qint64(0) << 0 << 0 << range;
        // A granularity of 0 is taken as given and not replaced by the default: the product
        // vanishes and the offsets 100 and 200 alone give 1 and 2.
        QTest::newRow("zero granularity") << true << qint64(0) << qint64(100) << qint64(200) << qint64(7) << qint64(7) << 1 << 2 << "";
        // 2^62 * 2 is 2^63, one more than a qint64 holds. Such a product must end in the range
        // error, as must the sum two rows further on, where the largest qint64 is the offset and 1
        // is added.
        QTest::newRow("product past 64 bits") << true << (qint64(1) << 62) << qint64(0) << qint64(0) << qint64(2) << qint64(0) << 0 << 0
                                              << range;
        QTest::newRow("negative product past 64 bits")
            << true << (qint64(1) << 62) << qint64(0) << qint64(0) << qint64(0) << qint64(-3) << 0 << 0 << range;
        QTest::newRow("sum past 64 bits") << true << qint64(1) << kInt64Max << qint64(0) << qint64(1) << qint64(0) << 0 << 0 << range;
        QTest::newRow("product past 64 bits at granularity 100")
            << true << qint64(100) << qint64(0) << qint64(0) << (qint64(1) << 61) << qint64(0) << 0 << 0 << range;
        // The sign is honoured: -100 * -5 = 500 gives 5. The field is written as the unsigned
        // 64-bit pattern of -100.
        QTest::newRow("negative granularity") << true << qint64(-100) << qint64(0) << qint64(0) << qint64(-5) << qint64(5) << 5 << -5 << "";
    }

    void coordinates()
    {
        QFETCH(bool, blockFields);
        QFETCH(qint64, granularity);
        QFETCH(qint64, latOffset);
        QFETCH(qint64, lonOffset);
        QFETCH(qint64, lat);
        QFETCH(qint64, lon);
        QFETCH(int, latE7);
        QFETCH(int, lonE7);
        QFETCH(QString, error);

        // Stays empty for the row of defaults, so that the block really lacks the fields instead
        // of carrying zeros, which would mean granularity 0.
        PbMessage fields;
        if (blockFields)
            fields.varint(17, quint64(granularity)).varint(19, quint64(latOffset)).varint(20, quint64(lonOffset));
        const QByteArray plain =
            PbfBlock().field(fields).group(PbMessage().message(1, PbMessage().sint(1, 42).sint(8, lat).sint(9, lon))).bytes();
        // A single dense node has its absolute values as its first deltas, so both forms carry the
        // same stored numbers and must give the same line or the same error.
        const QByteArray dense = PbfBlock().field(fields).denseStored({42}, {lat}, {lon}).bytes();
        const QStringList expected = error.isEmpty() ? QStringList{QString("n42 %1 %2").arg(latE7).arg(lonE7)} : QStringList();
        for (const QByteArray& block : {plain, dense}) {
            const outcome_t out = parseBlock(block, CPbfReader::eReadNodes);
            QCOMPARE(out.error, error);
            QCOMPARE(out.lines, expected);
        }
    }

    // A block opens with a plain node, so that what earlier groups delivered
    // shows when a DenseNodes fails.
    void dense_data()
    {
        addBlockColumns();
        // Each row extends its own copy, so groups added for one row do not show up in the next.
        const PbfBlock first = PbfBlock().nodes({{1, 10, 20}});
        // The expected result is false for every row, as none of these blocks has a way or a
        // relation. The opening node's line is put in front of the row's own lines.
        const auto row = [&](const char* name, const PbfBlock& block, const QStringList& dense, const QString& error) {
            QTest::newRow(name) << block.bytes() << int(CPbfReader::eReadNodes) << false << QStringList{"n1 10 20"} + dense << error;
        };
        row("delta coded", PbfBlock(first).denseStored({10, 11, 12}, {0, 5, 0}, {7, 7, 7}), {"n10 0 7", "n11 5 7", "n12 0 7"}, "");
        row("empty", PbfBlock(first).denseStored({}, {}, {}), {}, "");
        // The three runs are compared in length before the first callback, so not even the nodes
        // that have all three values are delivered.
        row("fewer lons", PbfBlock(first).denseStored({10, 11, 12}, {0, 5, 0}, {7, 7}), {}, "inconsistent dense nodes");
        row("fewer lats", PbfBlock(first).denseStored({10, 11, 12}, {0, 5}, {7, 7, 7}), {}, "inconsistent dense nodes");
        row("more lats", PbfBlock(first).denseStored({10}, {0, 5}, {7}), {}, "inconsistent dense nodes");
        // If the sums ran on, the second DenseNodes would start at id 6 + 5 = 11 and not at 5.
        row("sums start again per DenseNodes", PbfBlock(first).denseStored({5, 6}, {1, 2}, {3, 4}).denseStored({5}, {1}, {3}),
            {"n5 1 3", "n6 2 4", "n5 1 3"}, "");
        // The step from the largest to the smallest qint64 is 1 modulo 2^64. The sum has to wrap
        // around at 64 bits and must not be reported as an error.
        row("id sum wraps around", PbfBlock(first).denseStored({kInt64Max, kInt64Min}, {0, 0}, {0, 0}),
            {QString("n%1 0 0").arg(kInt64Max), QString("n%1 0 0").arg(kInt64Min)}, "");
        // Single values and packed runs of the same field join into one list in the order of the
        // file. The ids 5, +1, +1 give 5, 6, 7, and the longitudes 2, +1, +1 give 2, 3, 4.
        row("unpacked and packed occurrences append",
            PbfBlock(first).group(PbMessage().message(
                2, PbMessage().sint(1, 5).sint(8, 1).sint(9, 2).packedSint(1, {1, 1}).packedSint(8, {1, 1}).packedSint(9, {1}).sint(9, 1))),
            {"n5 1 2", "n6 2 3", "n7 3 4"}, "");
        row("tags and info skipped",
            PbfBlock(first).group(PbMessage().message(
                2, PbMessage().packedSint(1, {3}).bytes(5, "info").packedSint(8, {4}).packedUint(10, {1, 2, 0}).packedSint(9, {5}))),
            {"n3 4 5"}, "");
        // The run is two bytes long: 0x02 is complete, 0x80 announces another byte that lies
        // outside the run.
        row("lons cut off",
            PbfBlock(first).group(
                PbMessage().message(2, PbMessage().packedSint(1, {5, 1}).packedSint(8, {1, 1}).raw(pbKey(9, 2) + "\x02\x02\x80"))),
            {}, "truncated varint");
        // The three runs are complete, but field 5 claims nine bytes that are not there. No node
        // is expected, so the whole message has to be walked before the first node is delivered.
        row("denseinfo broken after the runs",
            PbfBlock(first).group(
                PbMessage().message(2, PbMessage().packedSint(1, {5}).packedSint(8, {1}).packedSint(9, {1}).raw(pbKey(5, 2) + "\x09"))),
            {}, "truncated field");
        // Ranges, unlike counts, are checked node by node: node 2 has already been delivered when
        // node 3 fails.
        row("coordinate out of range after good nodes", PbfBlock(first).denseStored({2, 3}, {0, 900000001}, {0, 0}), {"n2 0 0"},
            "coordinate out of range");
        row("fixed-width values skipped",
            PbfBlock(first).group(
                PbMessage().message(2, PbMessage().fixed32(1, 9).fixed64(8, 9).packedSint(1, {3}).packedSint(8, {4}).packedSint(9, {5}))),
            {"n3 4 5"}, "");
        row("group wire type", PbfBlock(first).group(PbMessage().message(2, PbMessage().raw(pbKey(1, 3)))), {}, "unsupported wire type");
    }

    void dense() { checkBlock(); }

    // Packed runs as ids of a DenseNodes and as refs of a way, elements of
    // every length at every position of the run's eight-byte words.
    void packedRuns_data()
    {
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<QList<qint64>>("values"); // zigzag-decoded elements
        QTest::addColumn<QString>("error");

        // It is longer than a word of eight bytes, so wherever it starts, it spans at least two of
        // them.
        const QByteArray tenBytes = repeat('\x80', 9) + "\x01"; // 2^63, zigzag 2^62
        const auto ones = [](int k) { return repeat('\x02', k); }; // k times the value 1
        const auto onesThen = [](int k, qint64 last) {
            QList<qint64> values(k, 1);
            values << last;
            return values;
        };
        for (int k : {0, 3, 6, 7, 8, 13})
            QTest::addRow("ten-byte element after %d", k) << ones(k) + tenBytes << onesThen(k, qint64(1) << 62) << "";
        // The closing 0x01 shows that the limit of ten bytes holds even when an eleventh would end
        // the varint.
        for (int k : {0, 5, 7, 8, 14})
            QTest::addRow("ten continuation bytes after %d", k)
                << ones(k) + repeat('\x80', 10) + "\x01" << QList<qint64>() << "varint too long";
        for (int k : {0, 7, 8})
            QTest::addRow("element cut off after %d", k) << ones(k) + "\x80\x80\x80" << QList<qint64>() << "truncated varint";
        // Nine continuation bytes could still be completed by a tenth, so this is a truncated
        // varint; the next row has one more and is too long.
        QTest::newRow("nine continuation bytes at the end") << ones(4) + repeat('\x80', 9) << QList<qint64>() << "truncated varint";
        QTest::newRow("ten continuation bytes at the end") << ones(4) + repeat('\x80', 10) << QList<qint64>() << "varint too long";
        // The pattern is three bytes long, so its two-byte elements start at 1, 4, 7, 10, 13 and
        // 16; the one at 7 lies across the first word boundary. 0x03 decodes to -2, and 0xac 0x02
        // is 300, which decodes to 150.
        QTest::newRow("two-byte elements across words")
            << QByteArray("\x03\xac\x02").repeated(6) << QList<qint64>{-2, 150, -2, 150, -2, 150, -2, 150, -2, 150, -2, 150} << "";
        QTest::newRow("empty run") << QByteArray() << QList<qint64>() << "";
    }

    void packedRuns()
    {
        QFETCH(QByteArray, run);
        QFETCH(QList<qint64>, values);
        QFETCH(QString, error);

        QStringList nodes;
        QList<qint64> sums;
        qint64 sum = 0;
        for (qint64 v : values) {
            // Added as unsigned numbers, since overflow of a signed sum is undefined in C++, while
            // the unsigned one wraps around like the reader's ids and refs.
            sum = qint64(quint64(sum) + quint64(v));
            sums << sum;
            nodes << QString("n%1 0 0").arg(sum);
        }
        // One zero byte is one delta of 0, so latitudes and longitudes match the ids in number and
        // every node lies at 0 0. For a broken run the list is empty, and the varint's error is
        // expected, not the one about inconsistent counts.
        const QByteArray zeros(values.size(), '\0');
        const PbMessage dense = PbMessage().raw(pbKey(1, 2) + pbVarint(quint64(run.size())) + run).bytes(8, zeros).bytes(9, zeros);
        const outcome_t nodesOut = parseBlock(PbfBlock().group(PbMessage().message(2, dense)).bytes(), CPbfReader::eReadNodes);
        QCOMPARE(nodesOut.error, error);
        QCOMPARE(nodesOut.lines, error.isEmpty() ? nodes : QStringList());

        QStringList refs;
        for (qint64 ref : sums)
            refs << QString::number(ref);
        // The same bytes now serve as refs, which are delta coded like the ids, so the sums
        // computed above are expected again.
        const outcome_t wayOut = parseBlock(wayBlock(PbMessage().varint(1, 7).raw(pbKey(8, 2) + pbVarint(quint64(run.size())) + run)),
                                            CPbfReader::eReadWays);
        QCOMPARE(wayOut.error, error);
        QCOMPARE(wayOut.lines, error.isEmpty() ? QStringList{QString("w7 [%1]").arg(refs.join(','))} : QStringList());
    }

    void ways_data()
    {
        addBlockColumns();
        const int ways = CPbfReader::eReadWays;
        const auto row = [&](const char* name, const QByteArray& block, const QStringList& lines, const QString& error) {
            // The result is true for each row because each block holds a way; rows with an error
            // do not get it compared.
            QTest::newRow(name) << block << ways << true << lines << error;
        };
        row("refs delta coded", PbfBlock().ways({{7, {100, 101, 99}, {{"highway", "track"}}}}).bytes(), {"w7 [100,101,99] highway=track"},
            "");
        row("no tags, no refs", PbfBlock().ways({{8, {}, {}}}).bytes(), {"w8 []"}, "");
        row("empty packed tags and refs", wayBlock(PbMessage().varint(1, 8).packedUint(2, {}).packedUint(3, {}).packedSint(8, {})),
            {"w8 []"}, "");
        row("ways in block order", PbfBlock().ways({{3, {1}, {}}, {2, {2}, {{"a", "b"}}}}).ways({{1, {3}, {{"b", "a"}}}}).bytes(),
            {"w3 [1]", "w2 [2] a=b", "w1 [3] b=a"}, "");
        row("index 0 is an entry like any other", PbfBlock().ways({{9, {}, {{"highway", ""}}}}).bytes(), {"w9 [] highway="}, "");
        // Unlike the refs, the id is a plain varint: -5 is written as its unsigned 64-bit pattern.
        // Zigzag decoding would give another number.
        row("id is not zigzag", wayBlock(PbMessage().varint(1, quint64(-5))), {"w-5 []"}, "");
        // The id's field is skipped because of its wire type, and the way is still delivered, with
        // the id left at 0.
        row("id with another wire type is skipped", wayBlock(PbMessage().fixed64(1, 7)), {"w0 []"}, "");
        row("last string index", wayBlock(PbMessage().varint(1, 7).packedUint(2, {2}).packedUint(3, {1})), {"w7 [] track=highway"}, "");
        // Valid indexes are 0 to 2, so 3 is the first one outside. The row before uses 2, the last
        // one inside.
        row("key index at the string count", wayBlock(PbMessage().varint(1, 7).packedUint(2, {3}).packedUint(3, {1})), {},
            "string index out of range");
        row("value index at the string count", wayBlock(PbMessage().varint(1, 7).packedUint(2, {1}).packedUint(3, {3})), {},
            "string index out of range");
        // 4294967295 still fits into 32 bits, so it gets as far as the check against the table.
        // The next row's value is one more: cut to 32 bits it would become 0, a valid index, so it
        // needs an error of its own.
        row("index at the 32-bit limit", wayBlock(PbMessage().varint(1, 7).packedUint(2, {4294967295}).packedUint(3, {1})), {},
            "string index out of range");
        row("index past 32 bits", wayBlock(PbMessage().varint(1, 7).packedUint(2, {4294967296}).packedUint(3, {1})), {},
            "value out of range");
        row("more keys than values", wayBlock(PbMessage().varint(1, 7).packedUint(2, {1, 2}).packedUint(3, {1})), {},
            "inconsistent way tags");
        row("values without keys", wayBlock(PbMessage().varint(1, 7).packedUint(3, {1})), {}, "inconsistent way tags");
        row("unpacked and packed occurrences append",
            wayBlock(PbMessage().varint(1, 7).varint(2, 1).packedUint(2, {2}).varint(3, 2).varint(3, 1).sint(8, 5).packedSint(8, {1, 1})),
            {"w7 [5,6,7] highway=track,track=highway"}, "");
        // Zigzag turns 1, 2 and 3 into -1, 1 and -2, and the running sums are -1, 0 and -2.
        row("packed run 01 02 03", wayBlock(PbMessage().varint(1, 7).raw(pbKey(8, 2) + "\x03\x01\x02\x03")), {"w7 [-1,0,-2]"}, "");
        row("empty packed run", wayBlock(PbMessage().varint(1, 7).packedSint(8, {})), {"w7 []"}, "");
        row("fixed-width refs skipped", wayBlock(PbMessage().varint(1, 7).fixed32(8, 9).fixed64(8, 9).packedSint(8, {5})), {"w7 [5]"}, "");
        row("refs with wire type 3", wayBlock(PbMessage().varint(1, 7).raw(pbKey(8, 3))), {}, "unsupported wire type");
        // The id's bytes follow right behind the run and could complete the open varint. The error
        // shows that an element may not read past the end of its run.
        row("element runs past its packed run", wayBlock(PbMessage().raw(pbKey(8, 2) + "\x01\x80").varint(1, 7)), {}, "truncated varint");
        row("packed run past the way", wayBlock(PbMessage().varint(1, 7).raw(pbKey(8, 2) + "\x05\x02")), {}, "truncated field");
        row("ref sum wraps around", PbfBlock().ways({{7, {kInt64Max, kInt64Min}, {}}}).bytes(),
            {QString("w7 [%1,%2]").arg(kInt64Max).arg(kInt64Min)}, "");
        row("info and unknown fields skipped",
            wayBlock(PbMessage().bytes(4, "info").varint(1, 7).fixed32(99, 1).packedSint(9, {1}).packedSint(8, {4})), {"w7 [4]"}, "");
        // The table has far fewer than ten entries, so index 9 fails the second way. The first has
        // been delivered by then and stays in the lines.
        row("second way fails after the first",
            PbfBlock()
                .strings({"x"})
                .ways({{1, {}, {}}})
                .group(PbMessage().message(3, PbMessage().varint(1, 2).packedUint(2, {9}).packedUint(3, {1})))
                .bytes(),
            {"w1 []"}, "string index out of range");
    }

    void ways() { checkBlock(); }

    void blocks_data()
    {
        addBlockColumns();
        const int nodes = CPbfReader::eReadNodes, ways = CPbfReader::eReadWays, both = nodes | ways;
        // Two node groups around a way group, so that a reader which sorted by kind would give the
        // lines in another order.
        const PbfBlock mixed = PbfBlock().denseNodes({{1, 10, 20}}).ways({{5, {1}, {{"k", "v"}}}}).nodes({{2, 30, 40}});

        // The result tells whether the block holds ways or relations, whatever was asked for and
        // whether or not anything was delivered. With no groups at all it is false.
        QTest::newRow("empty block") << QByteArray() << both << false << QStringList() << "";
        QTest::newRow("only a relation") << PbfBlock().group(PbMessage().bytes(4, "anything")).bytes() << both << true << QStringList()
                                         << "";
        // The field number alone counts for the result. The wire type does not have to be the one
        // of a message, and the same holds for ways two rows below.
        QTest::newRow("relation of any wire type")
            << PbfBlock().group(PbMessage().varint(4, 1)).bytes() << nodes << true << QStringList() << "";
        QTest::newRow("ways when reading nodes") << PbfBlock().ways({{5, {1}, {}}}).bytes() << nodes << true << QStringList() << "";
        QTest::newRow("way with another wire type")
            << PbfBlock().group(PbMessage().varint(3, 1)).bytes() << ways << true << QStringList() << "";
        QTest::newRow("nodes only") << PbfBlock().denseNodes({{1, 10, 20}}).bytes() << both << false << QStringList{"n1 10 20"} << "";
        QTest::newRow("nodes when reading ways")
            << PbfBlock().denseNodes({{1, 10, 20}}).nodes({{2, 1, 1}}).bytes() << ways << false << QStringList() << "";
        QTest::newRow("both kinds in block order")
            << mixed.bytes() << both << true << QStringList{"n1 10 20", "w5 [1] k=v", "n2 30 40"} << "";
        // 4 has neither of the two reading bits, so no callback is called, yet the way in the
        // block still makes the result true.
        QTest::newRow("other bits ignored") << mixed.bytes() << 4 << true << QStringList() << "";
        QTest::newRow("node groups with another wire type")
            << PbfBlock().group(PbMessage().varint(1, 1).varint(2, 1)).bytes() << nodes << false << QStringList() << "";
        // The string table, granularity and offset are set after the groups that need them. The
        // expected tags and coordinates come out right just when the reader takes in these fields
        // before it decodes the groups.
        QTest::newRow("groups before table and granularity")
            << PbfBlock()
                   .ways({{5, {1}, {{"surface", "gravel"}}}})
                   .denseNodes({{1, 515000000, -1000000}})
                   .stringTable()
                   .granularity(1000)
                   .latOffset(1000)
                   .bytes()
            << both << true << QStringList{"w5 [1] surface=gravel", "n1 515000000 -1000000"} << "";
        // Granularity 10 and offset 30 turn a stored latitude of 17 into 10 * 17 + 30 = 200, so 2.
        // With the earlier granularity of 1 it would be 47, so 0, and with the earlier offset of 5
        // it would be 175, so 1.
        QTest::newRow("block fields repeated, the later wins") << PbfBlock()
                                                                      .field(PbMessage().varint(17, 1))
                                                                      .granularity(10)
                                                                      .field(PbMessage().varint(19, 5))
                                                                      .latOffset(30)
                                                                      .lonOffset(-40)
                                                                      .nodes({{1, 2, 3}})
                                                                      .bytes()
                                                               << nodes << false << QStringList{"n1 2 3"} << "";
        // The second table's entries are appended behind the empty string of the first, so
        // "highway" is 1 and "track" is 2. Had the second replaced the first, they would be 0 and
        // 1.
        QTest::newRow("second string table continues the first")
            << PbfBlock()
                   .field(PbMessage().message(1, PbMessage().bytes(1, "highway").bytes(1, "track")))
                   .group(PbMessage().message(3, PbMessage().varint(1, 7).packedUint(2, {1}).packedUint(3, {2})))
                   .bytes()
            << ways << true << QStringList{"w7 [] highway=track"} << "";
        // Entries with another wire type or field number take up no index, so "highway" directly
        // follows the empty string as index 1.
        QTest::newRow("string table with odd fields")
            << PbfBlock()
                   .stringTable()
                   .field(PbMessage().message(1, PbMessage().varint(1, 5).bytes(2, "no").bytes(1, "highway")))
                   .group(PbMessage().message(3, PbMessage().varint(1, 7).packedUint(2, {1}).packedUint(3, {1})))
                   .bytes()
            << ways << true << QStringList{"w7 [] highway=highway"} << "";
        QTest::newRow("changesets and unknown fields skipped") << PbfBlock()
                                                                      .group(PbMessage().bytes(5, "changeset").fixed32(9, 1))
                                                                      .field(PbMessage().varint(18, 1000).bytes(99, "x"))
                                                                      .nodes({{1, 2, 3}})
                                                                      .bytes()
                                                               << both << false << QStringList{"n1 2 3"} << "";
        // Groups are decoded one after the other, so the node of the first is delivered before the
        // second one fails.
        QTest::newRow("malformed group") << PbfBlock().nodes({{1, 2, 3}}).group(PbMessage().raw(pbKey(1, 7))).bytes() << nodes << false
                                         << QStringList{"n1 2 3"} << "unsupported wire type";
        QByteArray cut = mixed.bytes();
        // Without its last byte the block's last field runs past the end. The earlier groups are
        // whole, but no line is expected: the block's own fields are walked to the end before the
        // first group is decoded. The row of wire type 7 rests on the same order.
        cut.chop(1);
        QTest::newRow("block cut short") << cut << both << false << QStringList() << "truncated field";
        QTest::newRow("block field of wire type 7") << PbfBlock().nodes({{1, 2, 3}}).field(PbMessage().raw(pbKey(17, 7))).bytes() << both
                                                    << false << QStringList() << "unsupported wire type";
    }

    void blocks() { checkBlock(); }

    // The callables' own exceptions pass through unchanged.
    void callableThrows()
    {
        const QByteArray block = PbfBlock().denseNodes({{1, 2, 3}, {4, 5, 6}}).bytes();
        int calls = 0;
        try {
            // The empty way callback is never called, as the parse is asked for nodes alone.
            CPbfReader::parsePrimitiveBlock(block, CPbfReader::eReadNodes,
                                            [&](qint64, int, int) {
                                                ++calls;
                                                throw std::runtime_error("stop here");
                                            },
                                            {});
            QFAIL("no exception");
        } catch (const std::runtime_error& e) {
            // The text is compared so that an exception of the reader's own, or a wrapped one,
            // does not pass for the one thrown here.
            QCOMPARE(QString(e.what()), "stop here");
        }
        // The block has two nodes; a count of 1 shows that the exception ended the parse at once.
        QCOMPARE(calls, 1);
    }

    void inflate_data()
    {
        QTest::addColumn<QByteArray>("compressed");
        QTest::addColumn<qint64>("rawSize");
        QTest::addColumn<bool>("ok");

        // 15 characters 200 times are 3000 bytes, so the rows for one less and one more announce
        // 2999 and 3001. inflate() below builds the same text again to compare with.
        const QByteArray text = QByteArray("surface=gravel;").repeated(200);
        QTest::newRow("exact size") << pbfZlib(text) << qint64(text.size()) << true;
        // An announced size of 0 is valid when the stream really is empty, unlike a negative one.
        QTest::newRow("empty stream") << pbfZlib("") << qint64(0) << true;
        QTest::newRow("announced one short") << pbfZlib(text) << qint64(text.size() - 1) << false;
        QTest::newRow("announced one more") << pbfZlib(text) << qint64(text.size() + 1) << false;
        QTest::newRow("negative size") << pbfZlib(text) << qint64(-1) << false;
        // A size that cannot be allocated has to come back as false; an exception or an attempt to
        // reserve the memory would end the test.
        QTest::newRow("size beyond memory") << pbfZlib(text) << kInt64Max << false;
        QTest::newRow("not zlib") << text << qint64(text.size()) << false;
        // A zlib stream ends with a checksum of four bytes, so taking off six also removes the end
        // of the compressed data.
        QTest::newRow("stream cut short") << pbfZlib(text).chopped(6) << qint64(text.size()) << false;
    }

    void inflate()
    {
        QFETCH(QByteArray, compressed);
        QFETCH(qint64, rawSize);
        QFETCH(bool, ok);
        const QByteArray text = QByteArray("surface=gravel;").repeated(200);
        // Filled beforehand to show that inflate replaces earlier content and leaves the buffer
        // empty after a failure or an empty stream.
        QByteArray out = "left over";
        QCOMPARE(CPbfReader::inflate(compressed, rawSize, out), ok);
        QCOMPARE(out, ok && rawSize > 0 ? text : QByteArray());
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestPbfDecode)
#include "tst_pbfdecode.moc"
