// Whole files: framing, opening, data passes with progress, early end and
// stop, and real extracts against the figures of an independent reader.

#include "CPbfReader.h"
#include "PbfWriter.h"
#include "SkipUnlessCi.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The length prefix of the file format, high byte first: 65537 gives the bytes 00 01 00 01. Each
// char cast keeps the low eight bits of the shifted value.
QByteArray be32(quint32 n)
{
    QByteArray out;
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return out;
}

// A blob framed from a BlobHeader and a Blob message given as they are.
QByteArray frame(const PbMessage& blobHeader, const QByteArray& blob = {})
{
    return be32(quint32(blobHeader.data.size())) + blobHeader.data + blob;
}

// Derives datasize (field 3) from the blob, so the framing is right and a refusal must come from
// the type or from the Blob message itself.
QByteArray frame(QByteArrayView type, const PbMessage& blob)
{
    return frame(PbMessage().bytes(1, type).varint(3, quint64(blob.data.size())), blob.data);
}

// A complete file that holds a header and no data. With default arguments its writing program
// reads back as "pbfwriter", which the rows of open_data rely on.
QByteArray headerBlob(const PbfHeader& header = {})
{
    return PbfWriter().header(header).bytes();
}

// What a pass delivered, one line per node or way as in the block tests,
// the offsets handed to the progress callable, and how it ended.
struct pass_t
{
    bool ok = false;
    // A node reads "n1 10 20" (id, lat, lon) and a way "w7 [1,2]" (id, node references); tags are
    // left out.
    QStringList lines;
    QList<qint64> offsets;
    QString error;
};

// The progress callable returns false on call number stopAt (counting from 1).
pass_t runPass(CPbfReader& reader, int what, int stopAt = 0)
{
    pass_t pass;
    pass.ok = reader.readData(
        what, [&](qint64 id, int lat, int lon) { pass.lines << QString("n%1 %2 %3").arg(id).arg(lat).arg(lon); },
        [&](const CPbfReader::way_t& way, const QList<QByteArray>&) {
            QStringList refs;
            for (qint64 ref : way.refs)
                refs << QString::number(ref);
            pass.lines << QString("w%1 [%2]").arg(way.id).arg(refs.join(','));
        },
        [&](qint64 offset) {
            pass.offsets << offset;
            // The offset is stored before the comparison, so the call that stops the pass is part
            // of the expected offsets too.
            return pass.offsets.size() != stopAt;
        });
    // A copy of the reader's last message. A successful pass does not clear it, so after an
    // earlier failure this can be filled while ok is true.
    pass.error = reader.error;
    return pass;
}

// Figures of one pass over a real extract, mixed the same way as the
// script that computed the expected values (see realExtracts_data).
struct figures_t
{
    qint64 nodes = 0;
    quint64 nodeIds = 0, lats = 0, lons = 0, nodeOrder = 0;
    qint64 ways = 0;
    quint64 wayIds = 0, refCount = 0, refSum = 0, tags = 0, tagBytes = 0, wayOrder = 0;
    int blobs = 0;

    // Compares the blob count as well, so two equal passes also took the same number of progress
    // calls.
    bool operator==(const figures_t&) const = default;
};

// Runs one pass and folds what it delivers into f, without keeping any object. The result is that
// of readData; after a failure f holds the figures up to that point.
bool readFigures(CPbfReader& reader, int what, figures_t& f)
{
    // Lets a caller reuse the same struct, as the lambdas below only ever add to it.
    f = {};
    return reader.readData(
        what,
        [&](qint64 id, int lat, int lon) {
            ++f.nodes;
            f.nodeIds += quint64(id);
            // A negative coordinate becomes its value modulo 2^64, so adding it subtracts. Cast
            // back to qint64, the total is the ordinary signed sum, provided that fits.
            f.lats += quint64(qint64(lat));
            f.lons += quint64(qint64(lon));
            // Nodes (1, 10, 20) and (2, 11, 21) as id, lat, lon give 7 + 30 + 20 = 57, then 57 *
            // 31 + 14 + 33 + 21 = 1835. The different factors make swapped lat and lon show up.
            f.nodeOrder = f.nodeOrder * 31 + quint64(id) * 7 + quint64(qint64(lat)) * 3 + quint64(qint64(lon));
        },
        [&](const CPbfReader::way_t& way, const QList<QByteArray>& strings) {
            ++f.ways;
            f.wayIds += quint64(way.id);
            for (qint64 ref : way.refs) {
                ++f.refCount;
                f.refSum += quint64(ref);
                f.wayOrder = f.wayOrder * 31 + quint64(ref);
            }
            // Mixing in the id after the references marks where a way ends. Way 7 with references
            // 1, 2 goes 1, 33, then 33 * 31 + 7 = 1030.
            f.wayOrder = f.wayOrder * 31 + quint64(way.id);
            // Keys and values are parallel lists of indexes into the string table handed over with
            // the way. They are used unchecked here: a block with unequal lists or an index out of
            // range is refused by the reader.
            for (qsizetype i = 0; i < way.keys.size(); ++i) {
                ++f.tags;
                // Counts bytes, not characters, to match the encoded lengths in the script:
                // highway=path adds 7 + 4 = 11.
                f.tagBytes += quint64(strings[way.keys[i]].size() + strings[way.vals[i]].size());
            }
        },
        [&](qint64) {
            // Progress is called for blobs without wanted objects too, so this counts the blobs
            // passed and reveals whether a pass ended early.
            ++f.blobs;
            return true;
        });
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Most tests build bytes with PbfWriter or the frame functions, save them, and open
// a fresh reader on them. Readers are not shared between tests; the temporary directory and the
// file counter are.
class TestPbfReader : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Raised on each save, so no test gets a path that an earlier one has used.
    int fileNumber = 0;

    // The bytes go to disk as given, broken or not, since append adds them without framing. The
    // path is empty if saving failed.
    QString save(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString("f%1.osm.pbf").arg(++fileNumber));
        PbfWriter w;
        w.append(bytes);
        return w.save(path) ? path : QString();
    }

private slots:
    // When this check fails, Qt Test runs none of the other tests, which could not save their
    // files.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // An empty error column means that open must succeed. The program column then tells whether
    // the header block was decoded, and is empty for headers that carry no data.
    void open_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("program");

        // The offset is how far the reader had got, not where the faulty blob starts. A short file
        // therefore reports its own size.
        const auto broken = [](qsizetype offset, const char* message) {
            return QString("Broken PBF file at offset %1: %2").arg(offset).arg(message);
        };
        const auto good = [](const char* name, const QByteArray& file, const QString& program) {
            QTest::newRow(name) << file << QString() << program;
        };
        const auto bad = [](const char* name, const QByteArray& file, const QString& error) {
            QTest::newRow(name) << file << error << QString();
        };
        // The bare header block, neither compressed nor framed, for rows that build the Blob
        // around it by hand.
        const QByteArray header = pbfHeaderBlock(PbfHeader());

        good("zlib header", headerBlob(), "pbfwriter");
        good("raw header", PbfWriter(PbfCompression::eNone).header().bytes(), "pbfwriter");
        // Without datasize the blob has length zero, and an empty header block is valid: it names
        // no program and requires no features.
        good("header without data", frame(PbMessage().bytes(1, "OSMHeader")), "");
        good("header of zero bytes", frame("OSMHeader", PbMessage().bytes(1, "")), "");
        // Neither the bogus zlib data nor the wrong raw_size may matter once raw data is present,
        // even though raw comes last in the message.
        good("raw wins over zlib", frame("OSMHeader", PbMessage().bytes(3, "not zlib").varint(2, 5).bytes(1, header)), "pbfwriter");
        // A repeated single field takes its last value, as protobuf prescribes, so this counts as
        // a header blob although OSMData comes first.
        good("later type wins", frame(PbMessage().bytes(1, "OSMData").bytes(1, "OSMHeader").varint(3, 0)), "");
        {
            // A BlobHeader of exactly the largest size, filled by an unknown field.
            const PbMessage head = PbMessage().bytes(1, "OSMHeader").varint(3, 0);
            // The filler field costs 2 bytes for its key (99 * 8 + 2 = 794 needs two varint bytes)
            // and 3 for its length. With a head of 13 bytes the fill is 65518, and 13 + 5 + 65518
            // = 65536.
            const qsizetype fill = 65536 - head.data.size() - 2 - 3;
            good("block header of 65536 bytes", frame(PbMessage(head).bytes(99, QByteArray(fill, 'x'))), "");
        }

        bad("empty file", "", "The file is empty.");
        // One to three bytes cannot complete the four-byte length, and the offset is the end of
        // the file. A file of no bytes has its own message above.
        for (int n = 1; n <= 3; ++n)
            QTest::addRow("%d bytes", n) << QByteArray(n, '\0') << broken(n, "truncated block header") << QString();
        // The announced bytes are all there, so the size alone is the reason. It is refused right
        // after the length, at offset 4, before the block header is read.
        bad("block header of 65537 bytes", be32(65537) + QByteArray(65537, '\0'), broken(4, "block header too large"));
        // Ten bytes are announced and five follow, so reading stops at 4 + 5 = 9.
        bad("block header cut short", be32(10) + "12345", broken(9, "truncated block header"));
        {
            // One byte above 64 MiB. No blob follows, yet the message is not about truncation: the
            // size is judged before an attempt to read that much. The head is 16 bytes long, which
            // puts the offset at 20.
            const PbMessage head = PbMessage().bytes(1, "OSMHeader").varint(3, 67108865);
            bad("datasize past the limit", frame(head), broken(4 + head.data.size(), "block too large"));
            // Protobuf writes a negative int32 as a varint of ten bytes, so quint64(-1) is the
            // encoding of a datasize of -1.
            const PbMessage negative = PbMessage().bytes(1, "OSMHeader").varint(3, quint64(-1));
            bad("negative datasize", frame(negative), broken(4 + negative.data.size(), "block too large"));
            // Exactly 64 MiB passes the size check, so this file fails later, for want of data,
            // and the offset moves to the end of the file.
            const QByteArray limit = frame(PbMessage().bytes(1, "OSMHeader").varint(3, 67108864), "short");
            bad("datasize at the limit", limit, broken(limit.size(), "truncated block"));
        }
        {
            const QByteArray cut = headerBlob().chopped(1);
            bad("blob cut short", cut, broken(cut.size(), "truncated block"));
        }
        // The framing is right here and the whole blob is read before its content is judged, so
        // the offset is the file size in each of these rows.
        const auto badBlob = [&](const char* name, const PbMessage& blob, const char* message) {
            const QByteArray file = frame("OSMHeader", blob);
            bad(name, file, broken(file.size(), message));
        };
        // The announced size is refused although the stream itself unpacks to a small header.
        badBlob("raw_size past the limit", PbMessage().varint(2, 67108865).bytes(3, pbfZlib(header)), "block too large");
        // The unpacked size has to equal raw_size exactly: one byte too many or too few is an
        // error, and so is a missing raw_size.
        badBlob("zlib stream shorter than raw_size", PbMessage().varint(2, quint64(header.size() + 1)).bytes(3, pbfZlib(header)),
                "zlib decompression failed");
        badBlob("zlib stream longer than raw_size", PbMessage().varint(2, quint64(header.size() - 1)).bytes(3, pbfZlib(header)),
                "zlib decompression failed");
        badBlob("zlib data without raw_size", PbMessage().bytes(3, pbfZlib(header)), "zlib decompression failed");
        badBlob("not a zlib stream", PbMessage().varint(2, quint64(header.size())).bytes(3, header), "zlib decompression failed");
        badBlob("lz4 only", PbMessage().varint(2, quint64(header.size())).bytes(6, header),
                "unsupported compression (only zlib is supported)");
        // The compression fields are known by their number. This row and the next give them wire
        // types other than bytes, and the message must stay the same.
        badBlob("lzma as a varint", PbMessage().varint(4, 1), "unsupported compression (only zlib is supported)");
        badBlob("zstd as fixed32", PbMessage().fixed32(7, 1), "unsupported compression (only zlib is supported)");
        // Usable raw data does not end the parsing: the key after it has a wire type that protobuf
        // does not define, and the blob is refused.
        badBlob("blob of wire type 6", PbMessage().bytes(1, header).raw(pbKey(9, 6)), "unsupported wire type");
        {
            // Wire type 3 starts a group, which the reader does not support. The fault is in the
            // block header, so the offset is the end of that header.
            const PbMessage head = PbMessage().bytes(1, "OSMHeader").raw(pbKey(2, 3));
            bad("block header of wire type 3", frame(head), broken(4 + head.data.size(), "unsupported wire type"));
        }

        bad("first blob of data", PbfWriter().denseNodes({{1, 2, 3}}).bytes(), "Not an OSM PBF file: first block is 'OSMData'");
        bad("first blob without type", frame(PbMessage().varint(3, 0)), "Not an OSM PBF file: first block is ''");
        bad("type case matters", PbfWriter().blob("OSMheader", header).bytes(), "Not an OSM PBF file: first block is 'OSMheader'");
        // The type comes from the file and ends up in a message, so the escape byte must appear as
        // the four characters \x1b and not reach a terminal.
        bad("type with a terminal escape", PbfWriter().blob("\x1b[2JOSMHeader", header).bytes(),
            "Not an OSM PBF file: first block is '\\x1b[2JOSMHeader'");
        // The byte 08 is the key of field 1 as a varint (1 * 8 + 0) with no value after it.
        // Unpacking succeeds, so the message names the header and carries no offset.
        bad("header block broken", PbfWriter().blob("OSMHeader", "\x08").bytes(), "Broken OSM header: truncated varint");
        bad("header block of wire type 4", PbfWriter().blob("OSMHeader", pbKey(1, 4)).bytes(), "Broken OSM header: unsupported wire type");

        // Replaces both feature lists of a default header; what is passed is exactly what the file
        // declares.
        const auto features = [](const QStringList& required, const QStringList& optional = {}) {
            PbfHeader h;
            h.requiredFeatures = required;
            h.optionalFeatures = optional;
            return headerBlob(h);
        };
        const QString history = "This is an OSM history file (.osh.pbf), it is not supported. Please use a regular extract (.osm.pbf).";
        good("supported features", features({"OsmSchema-V0.6", "DenseNodes", "Sort.Type_then_ID"}), "pbfwriter");
        good("no features", features({}), "pbfwriter");
        // Optional features do not stop a file from being opened, not even the one that marks a
        // history file when it is required.
        good("optional features unchecked", features({}, {"HistoricalInformation", "LocationsOnWays"}), "pbfwriter");
        bad("feature in lower case", features({"OsmSchema-V0.6", "densenodes"}), "Unsupported PBF feature: densenodes");
        bad("first unsupported feature named", features({"LocationsOnWays", "Has_Metadata"}), "Unsupported PBF feature: LocationsOnWays");
        // The name has 110 characters and is first cut to 80: 40 from the front, three dots and 37
        // from the end. Escaping comes after that, so the line break counts as one of the 40,
        // leaving 30 x after the ten characters of "Line\nbreak".
        bad("feature name echoed cut and escaped", features({"Line\nbreak" + QString(100, 'x')}),
            "Unsupported PBF feature: Line\\nbreak" + QString(30, 'x') + "..." + QString(37, 'x'));
        bad("history file", features({"OsmSchema-V0.6", "HistoricalInformation"}), history);
        // The history message wins over an unsupported feature listed earlier, so the list has to
        // be searched for it before other names are reported.
        bad("history after an unsupported feature", features({"LocationsOnWays", "HistoricalInformation"}), history);
    }

    void open()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QFETCH(QString, program);

        const QString path = save(file);
        CPbfReader reader(path);
        QCOMPARE(reader.open(), error.isEmpty());
        QCOMPARE(reader.error, error);
        if (error.isEmpty()) {
            QCOMPARE(reader.header.writingProgram, program);
            // These files end with their header blob, so the first data blob would start at the
            // file size.
            QCOMPARE(reader.dataOffset, qint64(file.size()));
            // The file is left at the first data blob, so nextBlob can be called straight after
            // open, as nextBlobFailure does.
            QCOMPARE(reader.file.pos(), qint64(file.size()));
            return;
        }
        // A refused file leaves nothing half-read behind and cannot be read on.
        QCOMPARE(reader.header.writingProgram, QString());
        QCOMPARE(reader.header.requiredFeatures, QStringList());
        QCOMPARE(reader.dataOffset, qint64(0));
        // A valid callable is passed so that the refusal can only come from the reader's state.
        // The new message replaces the one from open.
        QCOMPARE(reader.readData(CPbfReader::eReadNodes, [](qint64, int, int) {}, {}, {}), false);
        QCOMPARE(reader.error, "PBF file is not open");
    }

    void openMissingFile()
    {
        const QString path = dir.filePath("missing.osm.pbf");
        // Supplies the system's own error text, which differs between platforms and languages.
        // Nothing was read, so this message has no offset.
        QFile probe(path);
        QVERIFY(!probe.open(QIODevice::ReadOnly));
        CPbfReader reader(path);
        QVERIFY(!reader.open());
        QCOMPARE(reader.error, QString("Failed to read %1: %2").arg(path, probe.errorString()));
        QVERIFY(!reader.readData(CPbfReader::eReadWays, {}, [](const CPbfReader::way_t&, const QList<QByteArray>&) {}, {}));
        QCOMPARE(reader.error, "PBF file is not open");
    }

    // Reading at offset 0 of a process's own memory fails with an I/O error.
    void readFailure()
    {
        QFile probe("/proc/self/mem");
        char buffer[4];
        // The test needs a file that opens but cannot be read. Where there is none, or where
        // reading works, it has nothing to check.
        if (!probe.open(QIODevice::ReadOnly) || probe.read(buffer, 4) >= 0)
            BRV_SKIP_UNLESS_CI("no file with a read error at hand");
        CPbfReader reader("/proc/self/mem");
        QVERIFY(!reader.open());
        // Opening succeeded and the first read failed, so the message has an offset, unlike the
        // one for a missing file.
        QCOMPARE(reader.error, QString("Failed to read /proc/self/mem at offset 0: %1").arg(probe.errorString()));
    }

    void readDataUnopened()
    {
        CPbfReader reader(save(headerBlob()));
        // Counts node and progress calls together. The file is valid, so the one obstacle is that
        // open was not called, and neither callable may run.
        int calls = 0;
        QVERIFY(!reader.readData(
            CPbfReader::eReadNodes, [&](qint64, int, int) { ++calls; }, {}, [&](qint64) { return ++calls, true; }));
        QCOMPARE(reader.error, "PBF file is not open");
        QCOMPARE(calls, 0);
    }

    // Each row gives a file, the kinds to read and the progress call to stop at, then the objects,
    // offsets, result and message to expect.
    void pass_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<qint64>>("offsets");
        QTest::addColumn<QString>("error");

        // The two kinds are bit flags and can be combined into one pass.
        const int nodes = CPbfReader::eReadNodes, ways = CPbfReader::eReadWays, both = nodes | ways;
        PbfHeader sortedOptional;
        sortedOptional.optionalFeatures = {"Sort.Type_then_ID"};
        PbfHeader sortedRequired;
        // Added to the default required features, where the optional lists above and below are
        // replaced.
        sortedRequired.requiredFeatures << "Sort.Type_then_ID";
        PbfHeader sortedLowerCase;
        sortedLowerCase.optionalFeatures = {"sort.type_then_id"};

        // Builds a file blob by blob and remembers where each blob ends.
        struct file_t
        {
            QByteArray bytes;
            // Leaves out the header blob, because progress is reported from the first blob after
            // it. So ends[0] is the end of the first data blob.
            QList<qint64> ends;
            // Returning a reference allows chained calls on a temporary. The chain is copied into
            // a variable or used within the same expression, so the reference does not outlive the
            // object.
            file_t& add(const QByteArray& blob)
            {
                bytes += blob;
                ends << bytes.size();
                return *this;
            }
        };
        const auto withHeader = [](const PbfHeader& h) { return file_t{headerBlob(h), {}}; };
        const QByteArray a = PbfWriter().denseNodes({{1, 10, 20}, {2, 11, 21}}).bytes();
        // Nodes and ways in one block: a pass that ends at the first ways must still deliver node
        // 3.
        const QByteArray mixed = PbfWriter().block(PbfBlock().denseNodes({{3, 12, 22}}).ways({{7, {1, 2}, {}}})).bytes();
        const QByteArray w = PbfWriter().ways({{8, {2, 3}, {{"highway", "path"}}}}).bytes();
        // Nodes after ways break the declared order on purpose. In a sorted file, node 4 is
        // missing from the result exactly when the pass ended early.
        const QByteArray late = PbfWriter(PbfCompression::eNone).nodes({{4, 13, 23}}).bytes();
        // The content is no valid Relation message, so a pass over it succeeds only if the reader
        // goes by the group's field number and leaves the inside alone.
        const QByteArray relation = PbfWriter().block(PbfBlock().group(PbMessage().bytes(4, "relation"))).bytes();
        const QStringList aLines{"n1 10 20", "n2 11 21"};

        const file_t plain = withHeader({}).add(a).add(mixed).add(w).add(late);
        // The blobs argument says how many blobs are to be reported; their end offsets are taken
        // from the front of f.ends.
        const auto row = [](const char* name, const file_t& f, int what, int stopAt, bool ok, const QStringList& lines, qsizetype blobs,
                            const QString& error) {
            QTest::newRow(name) << f.bytes << what << stopAt << ok << lines << f.ends.mid(0, blobs) << error;
        };
        row("only a header", withHeader({}), both, 0, true, {}, 0, "");
        // Four offsets for three blobs with nodes: a blob that holds just ways is reported in a
        // nodes pass as well.
        row("nodes pass", plain, nodes, 0, true, aLines + QStringList{"n3 12 22", "n4 13 23"}, 4, "");
        row("ways pass", plain, ways, 0, true, {"w7 [1,2]", "w8 [2,3]"}, 4, "");
        row("both", plain, both, 0, true, aLines + QStringList{"n3 12 22", "w7 [1,2]", "w8 [2,3]", "n4 13 23"}, 4, "");

        const file_t sorted = withHeader(sortedOptional).add(a).add(mixed).add(w).add(late);
        // The sort feature promises that no nodes follow the first ways, so the pass succeeds
        // after two of the four blobs. The block with those ways is still delivered and reported.
        row("sorted: nodes pass ends after the first ways", sorted, nodes, 0, true, aLines + QStringList{"n3 12 22"}, 2, "");
        row("sorted: ways pass reads all", sorted, ways, 0, true, {"w7 [1,2]", "w8 [2,3]"}, 4, "");
        // As long as ways are wanted there is no early end, and even the misplaced node 4 is
        // delivered.
        row("sorted: both read all", sorted, both, 0, true, aLines + QStringList{"n3 12 22", "w7 [1,2]", "w8 [2,3]", "n4 13 23"}, 4, "");
        row("sorted as required feature", withHeader(sortedRequired).add(a).add(mixed).add(late), nodes, 0, true,
            aLines + QStringList{"n3 12 22"}, 2, "");
        row("sorted: a relation block ends it too", withHeader(sortedOptional).add(a).add(relation).add(late), nodes, 0, true, aLines, 2,
            "");
        row("sort feature is case-sensitive", withHeader(sortedLowerCase).add(a).add(mixed).add(late), nodes, 0, true,
            aLines + QStringList{"n3 12 22", "n4 13 23"}, 3, "");
        // The blob holds a real block with a way under an unknown type. If its content were looked
        // at, the pass would end there and the nodes after it would be lost.
        row("sorted: ways in a foreign blob do not count",
            withHeader(sortedOptional).add(PbfWriter().blob("OSMData2", PbfBlock().ways({{9, {1}, {}}}).bytes()).bytes()).add(a), nodes, 0,
            true, aLines, 2, "");
        // Blobs of unknown type are not decoded, so garbage in them does no harm, but their ends
        // are reported like the others.
        row("foreign blob skipped", withHeader({}).add(PbfWriter().blob("OSMIndex", "\xff\xff garbage").bytes()).add(a), nodes, 0, true,
            aLines, 2, "");
        // An empty block is valid and delivers nothing; it is neither an error nor the end of the
        // pass.
        row("empty data blob", withHeader({}).add(PbfWriter().blob("OSMData", "").bytes()).add(a), nodes, 0, true, aLines, 2, "");

        // The nodes of the blob come out before the stop, since progress is called after a blob
        // has been decoded.
        row("stop at the first blob", plain, nodes, 1, false, aLines, 1, "aborted");
        // A stop at the last blob is still a failed pass, although nothing was left to read.
        row("stop at the last blob", plain, nodes, 4, false, aLines + QStringList{"n3 12 22", "n4 13 23"}, 4, "aborted");
        {
            // The way in the second blob has one key and no value. That blob is not reported as
            // progress, and because it was read whole before decoding, the message names its end,
            // ends[1].
            const file_t f =
                withHeader({})
                    .add(a)
                    .add(PbfWriter().block(PbfBlock().group(PbMessage().message(3, PbMessage().varint(1, 5).packedUint(2, {1})))).bytes())
                    .add(late);
            row("broken data block", f, ways, 0, false, {}, 1,
                QString("Broken PBF data block before offset %1: inconsistent way tags").arg(f.ends[1]));
        }
        {
            // The cut blob is appended to the bytes directly and not through add, so no end is
            // recorded for it and one offset is expected.
            file_t f = withHeader({}).add(a);
            f.bytes += mixed.chopped(3);
            row("blob cut short", f, nodes, 0, false, aLines, 1,
                QString("Broken PBF file at offset %1: truncated block").arg(f.bytes.size()));
            file_t g = withHeader({}).add(a);
            g.bytes += QByteArray(2, '\0');
            row("two stray bytes at the end", g, nodes, 0, false, aLines, 1,
                QString("Broken PBF file at offset %1: truncated block header").arg(g.bytes.size()));
        }
    }

    // The message is compared before the objects and the result, so an unexpected failure shows up
    // with its reason.
    void pass()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, what);
        QFETCH(int, stopAt);
        QFETCH(bool, ok);
        QFETCH(QStringList, lines);
        QFETCH(QList<qint64>, offsets);
        QFETCH(QString, error);

        CPbfReader reader(save(file));
        QVERIFY2(reader.open(), qPrintable(reader.error));
        const pass_t pass = runPass(reader, what, stopAt);
        QCOMPARE(pass.error, error);
        QCOMPARE(pass.lines, lines);
        QCOMPARE(pass.offsets, offsets);
        QCOMPARE(pass.ok, ok);
    }

    // Passes start again at the first data blob, whatever the one before did.
    void repeatedPasses()
    {
        const QByteArray file =
            PbfWriter().header().denseNodes({{1, 10, 20}, {2, 11, 21}}).ways({{7, {1, 2}, {}}}).nodes({{3, 12, 22}}).bytes();
        CPbfReader reader(save(file));
        QVERIFY(reader.open());
        const pass_t first = runPass(reader, CPbfReader::eReadNodes | CPbfReader::eReadWays);
        QVERIFY(first.ok);
        // Nodes 1 and 2, way 7 and node 3. Checking the number keeps the comparison below from
        // passing on two empty lists.
        QCOMPARE(first.lines.size(), 4);

        // Leaves the file in the middle, after the first data blob. The next pass delivers the
        // full list only if it goes back to the first data blob itself.
        const pass_t stopped = runPass(reader, CPbfReader::eReadNodes, 1);
        QCOMPARE(stopped.error, "aborted");
        const pass_t again = runPass(reader, CPbfReader::eReadNodes | CPbfReader::eReadWays);
        QVERIFY(again.ok);
        QCOMPARE(again.lines, first.lines);
        QCOMPARE(again.offsets, first.offsets);
        // The earlier failure is still the most recent one.
        QCOMPARE(reader.error, "aborted");
    }

    void callableThrows_data()
    {
        QTest::addColumn<QString>("thrower"); // node, way or progress
        QTest::addColumn<bool>("badAlloc");
        QTest::addColumn<QString>("message");

        QTest::newRow("node callable") << "node" << false << "no room for nodes";
        // The message column has no effect in this row: the expected text for running out of
        // memory is fixed.
        QTest::newRow("way callable out of memory") << "way" << true << std::bad_alloc().what();
        QTest::newRow("progress callable") << "progress" << false << "progress went away";
    }

    // An exception from a callable must not leave readData. It becomes a false result and a
    // message whose form depends on who threw and what.
    void callableThrows()
    {
        QFETCH(QString, thrower);
        QFETCH(bool, badAlloc);
        QFETCH(QString, message);

        PbfWriter w;
        w.header().denseNodes({{1, 10, 20}});
        // Taken before the ways are added, so this is the end of the blob with the node, and the
        // size after that is the end of the blob with the way.
        const qint64 firstEnd = w.bytes().size();
        w.ways({{7, {1}, {}}});
        CPbfReader reader(save(w.bytes()));
        QVERIFY(reader.open());

        const auto raise = [&](const QString& who) {
            if (who != thrower)
                return;
            if (badAlloc)
                throw std::bad_alloc();
            throw std::runtime_error(message.toStdString());
        };
        const bool ok = reader.readData(
            CPbfReader::eReadNodes | CPbfReader::eReadWays, [&](qint64, int, int) { raise("node"); },
            [&](const CPbfReader::way_t&, const QList<QByteArray>&) { raise("way"); },
            [&](qint64) {
                raise("progress");
                return true;
            });
        QVERIFY(!ok);
        // Node and progress callables first run for the first data blob, the way callable for the
        // second, and the message names the end of the blob being handled.
        const qint64 end = thrower == "way" ? w.bytes().size() : firstEnd;
        // Running out of memory is named as such. A message from the progress callable passes
        // through unchanged, while one from the node or way callable is taken for a fault in the
        // block.
        const QString expected = badAlloc                ? QString("Out of memory reading the PBF file at offset %1.").arg(end)
                                 : thrower == "progress" ? message
                                                         : QString("Broken PBF data block before offset %1: %2").arg(end).arg(message);
        QCOMPARE(reader.error, expected);
    }

    // The bound is on references, not bytes, so the rows vary how references are stored: one
    // packed run, two runs, single fields, and deltas of one or two bytes.
    void wayRefsBound_data()
    {
        QTest::addColumn<QByteArray>("way"); // the Way message
        QTest::addColumn<qint64>("refs"); // delivered; -1: refused

        constexpr qint64 kBound = 100000;
        const auto zeroDeltas = [](qint64 count) { return QByteArray(count, '\0'); };
        // References are zigzag deltas: the byte 2 means +1 and each 0 repeats the previous id.
        // That makes 1 + 99999 = 100000 references to node 1, which is just allowed.
        const QByteArray atBound = PbMessage().varint(1, 7).bytes(8, QByteArray(1, '\2') + zeroDeltas(kBound - 1)).data;
        QTest::newRow("packed, at the bound") << atBound << kBound;
        QTest::newRow("packed, one above") << PbMessage().varint(1, 7).bytes(8, zeroDeltas(kBound + 1)).data << qint64(-1);
        // Two-byte deltas: more bytes than the bound, fewer references, accepted.
        QTest::newRow("two-byte deltas, more bytes than the bound")
            << PbMessage().varint(1, 7).bytes(8, QByteArray("\x80\1", 2).repeated(kBound * 3 / 4)).data << kBound * 3 / 4;
        // Runs of 50001 and 50000 each stay below the bound; the sum of 100001 does not, so the
        // count has to carry over from run to run.
        QTest::newRow("two packed runs adding up above")
            << PbMessage().varint(1, 7).bytes(8, zeroDeltas(kBound / 2 + 1)).bytes(8, zeroDeltas(kBound / 2)).data << qint64(-1);
        PbMessage oneByOne;
        oneByOne.varint(1, 7);
        // Runs from 0 up to and including the bound, which makes 100001 single fields.
        for (qint64 i = 0; i <= kBound; ++i)
            oneByOne.varint(8, 0);
        QTest::newRow("unpacked, one above") << oneByOne.data << qint64(-1);
        // 60000000 bytes stay below the block limit of 67108864, so it must be the bound on
        // references that refuses this way.
        QTest::newRow("tiny file of 60 million zero deltas") << PbMessage().varint(1, 7).bytes(8, zeroDeltas(60000000)).data << qint64(-1);
    }

    // A way of tens of millions of zero deltas is a few kilobytes of zlib;
    // decoded it would be gigabytes. The reader refuses it before decoding.
    void wayRefsBound()
    {
        QFETCH(QByteArray, way);
        QFETCH(qint64, refs);

        PbfWriter w;
        // The group is put together by hand, with the Way message as field 3, to keep the exact
        // encoding chosen by the row.
        w.header().block(PbfBlock().group(PbMessage().bytes(3, way)));
        CPbfReader reader(save(w.bytes()));
        QVERIFY(reader.open());
        // Stays -1 if the way callable is not called, which is also the value a refused row
        // expects.
        qint64 delivered = -1;
        const bool ok = reader.readData(CPbfReader::eReadWays, {},
                                        [&](const CPbfReader::way_t& way, const QList<QByteArray>&) { delivered = way.refs.size(); }, {});
        QCOMPARE(delivered, refs);
        QCOMPARE(ok, refs >= 0);
        if (!ok)
            QCOMPARE(reader.error,
                     QString("Broken PBF data block before offset %1: way with more than 100000 node references").arg(w.bytes().size()));
    }

    // A failed blob hands out nothing.
    void nextBlobFailure()
    {
        // The framing is right and the zlib data is not, so nextBlob fails after it has read the
        // blob to its end.
        const QByteArray file = headerBlob() + frame("OSMData", PbMessage().varint(2, 10).bytes(3, "broken"));
        CPbfReader reader(save(file));
        QVERIFY(reader.open());
        // Filled beforehand to show that a failing call empties both results instead of leaving
        // old content in them.
        QByteArray type = "stale";
        QByteArray data = "stale";
        QVERIFY(!reader.nextBlob(type, data));
        QCOMPARE(type, QByteArray());
        QCOMPARE(data, QByteArray());
        QCOMPARE(reader.error, QString("Broken PBF file at offset %1: zlib decompression failed").arg(file.size()));
        // At the end of the file nothing is read and nothing is reported.
        QVERIFY(!reader.nextBlob(type, data));
        QCOMPARE(reader.error, QString("Broken PBF file at offset %1: zlib decompression failed").arg(file.size()));
    }

    // Every byte of a small file changed in turn: each outcome is a clean
    // pass or one of the reader's own messages, never a crash or a hang.
    void corruptedBytes_data()
    {
        QTest::addColumn<int>("change"); // 0: set to 0x00, 1: 0xff, 2: 0x80, 3: plus one

        QTest::newRow("zero") << 0;
        QTest::newRow("all bits") << 1;
        QTest::newRow("continuation bit only") << 2;
        QTest::newRow("plus one") << 3;
    }

    void corruptedBytes()
    {
        QFETCH(int, change);
        // The small file covers a header with a box and features, dense and plain nodes, and a way
        // with tags, so that the changes hit many different fields.
        PbfHeader h;
        h.hasBbox = true;
        h.left = -1000000000;
        h.optionalFeatures = {"Sort.Type_then_ID"};
        // Stored uncompressed, so a changed byte reaches the message decoding; in zlib data the
        // decompression would catch most changes. With a granularity of 1000 nanodegrees
        // coordinates move in steps of 10 units, so the dense ones are multiples of 10.
        const QByteArray good = PbfWriter(PbfCompression::eNone)
                                    .header(h)
                                    .block(PbfBlock().granularity(1000).denseNodes({{1, 515000000, -1000000}, {2, 515000010, -1000010}}))
                                    .block(PbfBlock().nodes({{3, 10, 20}}).ways({{7, {1, 2, 3}, {{"highway", "track"}}}}))
                                    .bytes();
        // These messages can arise wherever protobuf is decoded, so they are put in for blobs,
        // data blocks and the header block alike.
        const QString decoding = "truncated varint|varint too long|truncated field|unsupported wire type|value out of range";
        // Anchored at both ends, so a known message with anything added does not match. The names
        // quoted from the file may be anything.
        const QRegularExpression known(
            QString("^(Broken PBF file at offset \\d+: (%1|truncated block header|block header too large|block too large|"
                    "truncated block|zlib decompression failed|unsupported compression \\(only zlib is supported\\))"
                    "|Broken PBF data block before offset \\d+: (%1|inconsistent dense nodes|inconsistent way tags|"
                    "string index out of range|coordinate out of range)"
                    "|Broken OSM header: (%1)|Not an OSM PBF file: first block is '.*'|Unsupported PBF feature: .*)$")
                .arg(decoding),
            QRegularExpression::DotMatchesEverythingOption);
        QVERIFY(known.isValid());

        int refused = 0;
        for (qsizetype i = 0; i < good.size(); ++i) {
            QByteArray bad = good;
            // Adding one turns ff into 00. A change may also leave the byte as it was, for example
            // a zero set to zero; the file is then intact and simply passes.
            const char replacement[] = {'\0', '\xff', '\x80', char(good[i] + 1)};
            bad[i] = replacement[change];
            CPbfReader reader(save(bad));
            const bool opened = reader.open();
            if (opened) {
                // The results are ignored because either outcome is allowed. The nodes pass runs
                // even if the ways pass failed, which also tries a fresh start after an error.
                reader.readData(CPbfReader::eReadWays, {}, [](const CPbfReader::way_t&, const QList<QByteArray>&) {}, {});
                reader.readData(CPbfReader::eReadNodes, [](qint64, int, int) {}, {}, {});
            }
            if (!reader.error.isEmpty()) {
                ++refused;
                QVERIFY2(known.match(reader.error).hasMatch(), qPrintable(QString("byte %1: %2").arg(i).arg(reader.error)));
            }
        }
        // At least one change must have been refused; otherwise the loop would have matched no
        // message at all.
        QVERIFY(refused > 0);
    }

    // The sums are stored as signed numbers, while figures_t collects them unsigned, so the test
    // casts before it compares.
    void realExtracts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");
        QTest::addColumn<qint64>("timestamp");
        QTest::addColumn<QList<double>>("bbox"); // left, bottom, right, top
        QTest::addColumn<qint64>("nodes");
        QTest::addColumn<qint64>("nodeIds");
        QTest::addColumn<qint64>("lats");
        QTest::addColumn<qint64>("lons");
        QTest::addColumn<qint64>("nodeOrder");
        QTest::addColumn<qint64>("ways");
        QTest::addColumn<qint64>("wayIds");
        QTest::addColumn<qint64>("refCount");
        QTest::addColumn<qint64>("refSum");
        QTest::addColumn<qint64>("tags");
        QTest::addColumn<qint64>("tagBytes");
        QTest::addColumn<qint64>("wayOrder");
        // Decides whether a nodes pass is expected to end before the last blob.
        QTest::addColumn<bool>("sorted"); // "sorting" in osmium's header options

        // Header figures from `osmium fileinfo -j FILE` (osmium-tool 1.15), the
        // timestamps turned into seconds with `date -u -d TIME +%s`. The other
        // figures come from pyosmium 3.6 (python3-pyosmium), which hands out
        // every object in file order like this reader (none of these files
        // holds an object twice):
        //
        //   import sys, osmium
        //   M = 2**64
        //   class H(osmium.SimpleHandler):   # all figures start at 0
        //       def node(self, n):
        //           self.n += 1
        //           self.nid = (self.nid + n.id) % M
        //           self.nlat = (self.nlat + n.location.y) % M
        //           self.nlon = (self.nlon + n.location.x) % M
        //           self.norder = (self.norder * 31 + n.id * 7 + n.location.y * 3 + n.location.x) % M
        //       def way(self, w):
        //           self.w += 1
        //           self.wid = (self.wid + w.id) % M
        //           for r in w.nodes:
        //               self.refs += 1
        //               self.refsum = (self.refsum + r.ref) % M
        //               self.worder = (self.worder * 31 + r.ref) % M
        //           self.worder = (self.worder * 31 + w.id) % M
        //           for t in w.tags:
        //               self.tags += 1
        //               self.tagbytes += len(t.k.encode()) + len(t.v.encode())
        //   h = H(); h.apply_file(sys.argv[1], locations=False)   # sums printed as signed 64-bit
        QTest::newRow("andorra") << "andorra.osm.pbf"
                                 << "Osmium (http://wiki.openstreetmap.org/wiki/Osmium)" << qint64(1369767544)
                                 << QList<double>{1.422104, 42.43509, 1.780386, 42.65717} << qint64(69644) << qint64(79562840945310)
                                 << qint64(29630403205769) << qint64(1093804254870) << qint64(33798027663515783) << qint64(2725)
                                 << qint64(313619669956) << qint64(72968) << qint64(83250526560871) << qint64(7981) << qint64(118631)
                                 << qint64(2390947150154985595) << false;
        // The one row marked as sorted. Its longitudes are west of Greenwich, so their sum is
        // negative: divided by 51385 nodes it gives about -765.69 million units of 1e-7 degrees,
        // or -76.569 degrees, which lies inside the box.
        QTest::newRow("baltimore") << "baltimore.osm.pbf"
                                   << "osmconvert 0.8.3" << qint64(0) << QList<double>{-76.6081, 39.2586, -76.5288, 39.3065}
                                   << qint64(51385) << qint64(77558380591747) << qint64(20184935090455) << qint64(-39344964476689)
                                   << qint64(-3479389772018239209) << qint64(7230) << qint64(1080135801421) << qint64(63102)
                                   << qint64(91165962438300) << qint64(41838) << qint64(836180) << qint64(277281306081991517) << true;
        // The id sums are those of consecutive numbers from 1: 65733 * 65734 / 2 = 2160446511 for
        // nodes and 7121 * 7122 / 2 = 25357881 for ways.
        QTest::newRow("liechtenstein") << "liechtenstein-2013-08-03.osm.pbf"
                                       << "osmium/1.15.0" << qint64(1375556402) << QList<double>{9.471078, 47.04774, 9.636217, 47.27128}
                                       << qint64(65733) << qint64(2160446511) << qint64(30986883203190) << qint64(6270007648170)
                                       << qint64(-8605241909107344447) << qint64(7121) << qint64(25357881) << qint64(74163)
                                       << qint64(2439227043) << qint64(13460) << qint64(194865) << qint64(1270803172981527392) << false;
        QTest::newRow("london") << "london.osm.pbf"
                                << "osmx" << qint64(1595241062) << QList<double>{-0.1141636, 51.5107253, -0.093166, 51.5232569}
                                << qint64(43652) << qint64(140352854226084) << qint64(22486855647339) << qint64(-50455375804)
                                << qint64(-2834162243064919527) << qint64(8329) << qint64(2949367266462) << qint64(65669)
                                << qint64(206874481804388) << qint64(36462) << qint64(607238) << qint64(5565268218133187654) << false;
        QTest::newRow("monaco") << "monaco-latest.osm.pbf"
                                << "osmium/1.8.0" << qint64(1619036506) << QList<double>{7.409205, 43.72335, 7.448637, 43.75169}
                                << qint64(25423) << qint64(84668513869402) << qint64(11118974979247) << qint64(1887174908901)
                                << qint64(5897487771889875088) << qint64(4106) << qint64(1599628156338) << qint64(30812)
                                << qint64(98547909384115) << qint64(13791) << qint64(222335) << qint64(9107003835787123857) << false;
    }

    // Reads each extract four times with one reader, ways and nodes in turn, and compares the
    // first two passes with the table and the last two with the first.
    void realExtracts()
    {
        QFETCH(QString, name);
        const QString path = QDir(BRV_DATA_DIR).filePath(name);
        // A missing extract is a failure here, not a reason to skip.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QFETCH(QString, program);
        QFETCH(qint64, timestamp);
        QFETCH(QList<double>, bbox);

        CPbfReader reader(path);
        QVERIFY2(reader.open(), qPrintable(reader.error));
        QCOMPARE(reader.header.writingProgram, program);
        QCOMPARE(reader.header.replicationTimestamp, timestamp);
        QVERIFY(reader.header.hasBbox);
        const QList<double> box{reader.header.left, reader.header.bottom, reader.header.right, reader.header.top};
        // The edges are doubles, so they are compared with a tolerance of 1e-7 degrees, the unit
        // of the node coordinates.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(box[i] - bbox[i]) < 1e-7, qPrintable(QString("edge %1: %2").arg(i).arg(box[i], 0, 'f', 9)));

        figures_t ways, nodes, waysAgain, nodesAgain;
        QVERIFY2(readFigures(reader, CPbfReader::eReadWays, ways), qPrintable(reader.error));
        QVERIFY2(readFigures(reader, CPbfReader::eReadNodes, nodes), qPrintable(reader.error));

        // A ways pass must not deliver nodes; the counterpart for the nodes pass follows below.
        QCOMPARE(ways.nodes, 0);
        QTEST(ways.ways, "ways");
        // QTEST compares with the column of that name and needs the same type. The cast turns a
        // wrapped sum into the signed number in the table.
        QTEST(qint64(ways.wayIds), "wayIds");
        QTEST(qint64(ways.refCount), "refCount");
        QTEST(qint64(ways.refSum), "refSum");
        QTEST(qint64(ways.tags), "tags");
        QTEST(qint64(ways.tagBytes), "tagBytes");
        QTEST(qint64(ways.wayOrder), "wayOrder");

        QCOMPARE(nodes.ways, 0);
        QTEST(nodes.nodes, "nodes");
        QTEST(qint64(nodes.nodeIds), "nodeIds");
        QTEST(qint64(nodes.lats), "lats");
        QTEST(qint64(nodes.lons), "lons");
        QTEST(qint64(nodes.nodeOrder), "nodeOrder");
        QFETCH(bool, sorted);
        // In a sorted file the nodes pass skips the blobs after the first ways. In the others
        // nothing allows that, so both passes must see the same number of blobs.
        if (sorted)
            QVERIFY(nodes.blobs < ways.blobs);
        else
            QCOMPARE(nodes.blobs, ways.blobs);

        // Comes after a nodes pass that may have ended early, so equal figures show that the
        // position left behind has no influence.
        QVERIFY2(readFigures(reader, CPbfReader::eReadWays, waysAgain), qPrintable(reader.error));
        QVERIFY2(readFigures(reader, CPbfReader::eReadNodes, nodesAgain), qPrintable(reader.error));
        QVERIFY(waysAgain == ways);
        QVERIFY(nodesAgain == nodes);
        // None of the four passes may have left a message, even though each reported success.
        QCOMPARE(reader.error, QString());
    }

    // Framing by hand (python3): the header blob's length is 14, its datasize
    // 144, so it ends at 4 + 14 + 144 = 162; its Blob holds raw_size and lz4_data.
    void lz4Extract()
    {
        const QString path = QDir(BRV_DATA_DIR).filePath("monaco-latest.lz4.osm.pbf");
        QVERIFY2(QFile::exists(path), qPrintable(path));
        CPbfReader reader(path);
        // The compression is noticed in the header blob, so the file is refused on opening and not
        // in a later pass. The offset is the end of that blob, which was read whole first.
        QVERIFY(!reader.open());
        QCOMPARE(reader.error, "Broken PBF file at offset 162: unsupported compression (only zlib is supported)");
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPbfReader)
#include "tst_pbfreader.moc"
