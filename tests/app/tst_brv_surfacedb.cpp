// brv_surfacedb as a process: arguments in; exit status, standard error and
// standard output out, and the files it leaves.

#include "PbfWriter.h"
#include "SkipUnlessCi.h"
#include "ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <cmath>

#include <sys/stat.h>

namespace {

// Runs the built tool as a child process on small generated extracts and compares its exit status,
// both output streams and the files left behind. The helpers below build the extract and read
// results back; most tests go through run(), which works inside one temporary folder. Most
// expectations come as pairs: a _data() method fills a table and the method of the same name runs
// once per row. QtTest calls init() before and cleanup() after a row, so a row begins with a valid
// extract and no target. Tests that need another extract or an old target write it themselves
// before they start the tool.
struct result_t
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QList<PbfNode> twoNodes()
{
    return {{1, 508503000, 43517000}, {2, 508504000, 43516000}};
}

// The way refers to both of twoNodes(), which is where the "1 ways, 2 nodes" of the expected
// summaries comes from. Its highway tag makes it count as a road; output() drops that tag to get a
// failing build.
QList<PbfWay> oneRoad()
{
    return {{7, {1, 2}, {{"highway", "residential"}, {"surface", "asphalt"}}}};
}

// Header and one data blob holding both nodes and ways.
PbfWriter oneBlob(const QList<PbfWay>& ways = oneRoad())
{
    PbfWriter w;
    w.header().block(PbfBlock().denseNodes(twoNodes()).ways(ways));
    return w;
}

// The marker stands for a file that cannot be opened, so a comparison tells a missing file from an
// empty one, which gives no bytes.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

QString metaName(const QString& path)
{
    QString name;
    // Qt keeps connections by name for the whole process, so a fresh UUID keeps calls from sharing
    // one. The block below ends the life of the database and query objects before
    // removeDatabase(), which would otherwise warn that the connection is still in use.
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'name'")) && q.next()) {
            name = q.value(0).toString();
        } else {
            // Needed because an empty name is a valid result that regionName() expects in two
            // rows; a failed query must not look like it. A missing file ends here too: SQLite
            // creates an empty one on opening, which has no meta table.
            name = QStringLiteral("<no meta>");
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return name;
}

} // namespace

// The tests share one folder and two paths in it. Its contents last for one row only, but its path
// stays the same for the whole run, so source and target are set once and remain usable.
class TestBrvSurfacedb : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Both paths are absolute, for use by the test itself. The tool mostly gets the bare file
    // names, which name the same files because run() makes the folder its working directory; the
    // expected messages therefore show bare names.
    QString source;
    QString target;

    // Starts the tool in the temporary folder and waits at most 60 seconds. A wrapper is a program
    // with its own arguments that is put in front: {"prlimit", "--as=16000000"} gives the command
    // prlimit --as=16000000, then the tool, then the arguments. The status returned is then the
    // one the wrapper ends with.
    result_t run(const QStringList& arguments, const QStringList& wrapper = {})
    {
        ToolProcess::setup_t setup;
        setup.workingDirectory = dir.path();
        setup.timeoutMs = 60000;
        QStringList command = QStringList{QStringLiteral(BRV_TOOL)} + arguments;
        if (!wrapper.isEmpty()) {
            // LeakSanitizer needs ptrace to check a process at its exit, which a
            // traced process cannot give it; the untraced runs check for leaks.
            setup.environment.insert(QStringLiteral("ASAN_OPTIONS"),
                                     setup.environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
            command = wrapper + command;
        }
        // The first entry is the program and the rest are its arguments, so no shell takes part
        // and spaces, tabs or line breaks in an argument reach the tool unchanged.
        const ToolProcess::result_t r = ToolProcess::run(command.first(), command.mid(1), setup);
        return {r.status, r.out, r.err};
    }

private slots:
    // If a check fails here, QtTest runs none of the tests, so a tool that was not built gives one
    // clear failure instead of one per row.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QFileInfo(QStringLiteral(BRV_TOOL)).isExecutable());
        source = dir.filePath(QStringLiteral("town.osm.pbf"));
        target = dir.filePath(QStringLiteral("Town.surface.sqlite"));
    }

    void init() { QVERIFY(oneBlob().save(source)); }

    void cleanup()
    {
        QDir(dir.path()).removeRecursively();
        // removeRecursively() deletes the folder itself along with its contents, so it is made
        // again under the same path for the next row.
        QDir().mkpath(dir.path());
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("help"); // standard output is the help text, standard error empty

        // A wrong number of positional arguments prints the help text on standard output yet ends
        // with status 1; only a request for help, as in the --help and -h rows, ends with 0.
        QTest::newRow("no arguments") << QStringList{} << 1 << true;
        QTest::newRow("one positional") << QStringList{"town.osm.pbf"} << 1 << true;
        QTest::newRow("three positional") << QStringList{"town.osm.pbf", "Town.surface.sqlite", "extra"} << 1 << true;
        QTest::newRow("help asked for") << QStringList{"--help"} << 0 << true;
        // The arguments would do for a build, but the request for help wins: usage() later checks
        // that no target has appeared.
        QTest::newRow("help beside a build") << QStringList{"-h", "town.osm.pbf", "Town.surface.sqlite"} << 0 << true;
        QTest::newRow("unknown option") << QStringList{"--bogus", "town.osm.pbf", "Town.surface.sqlite"} << 1 << false;
        QTest::newRow("name without value") << QStringList{"town.osm.pbf", "Town.surface.sqlite", "-n"} << 1 << false;
    }

    // None of these builds or touches a file.
    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(bool, help);

        const result_t r = run(arguments);
        QCOMPARE(r.exitCode, exitCode);
        if (help) {
            QVERIFY2(r.out.startsWith("Usage: "), r.out.constData());
            QVERIFY(r.out.contains("[options] source target\n"
                                   "Build a Brelvik surface database (<name>.surface.sqlite) from an OpenStreetMap extract. "
                                   "Put it in one of the paths set up in Brelvik's \"Create Surface Database\" tool.\n"));
            // The width of the gap between option and description depends on the longest option,
            // so " +" accepts any number of spaces while the wording stays fixed.
            QVERIFY(QRegularExpression("\n  -n, --name <name> +name of the region \\(default: from the target file\\)\n")
                        .match(r.out)
                        .hasMatch());
            QVERIFY(QRegularExpression("\n  -q, --quiet +no progress output\n").match(r.out).hasMatch());
            QVERIFY(QRegularExpression("\n  source +OSM extract \\(\\.osm\\.pbf\\)\n").match(r.out).hasMatch());
            QVERIFY(
                QRegularExpression("\n  target +database file to write, e\\.g\\. Belgium\\.surface\\.sqlite\n").match(r.out).hasMatch());
            QCOMPARE(r.err, QByteArray());
        } else {
            QCOMPARE(r.out, QByteArray());
            // The parser's complaint as every error is told, then how the
            // arguments go.
            QVERIFY2(QRegularExpression("^error: [^\n]+\nusage: brv_surfacedb \\[options\\] source target; --help lists the options\n$")
                         .match(QString::fromUtf8(r.err))
                         .hasMatch(),
                     r.err.constData());
        }
        // The extract written by init() has to be the sole entry, which also covers the rows whose
        // arguments name a target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"town.osm.pbf"});
    }

    // The expected text holds the version number literally, so it must be changed together with
    // the tool's version.
    void version()
    {
        const result_t r = run({"--version"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("brv_surfacedb 1.23.0\n"));
        QCOMPARE(r.err, QByteArray());
    }

    void output_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("roads");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");

        // One data blob: the node phase starts at 40 % like the end of the
        // ways, writing at 80 % like the end of the nodes, so neither shows.
        const QByteArray progress = "\rReading ways... 0%   \rReading ways... 40%   \rReading node locations... 80%   ";
        const QByteArray summary = "Town.surface.sqlite: 1 ways, 2 nodes, 1 chunks\n";
        const QByteArray noRoads = "error: No roads or paths found in town.osm.pbf.\n";
        QTest::newRow("success") << false << true << 0 << progress + "\rDone. 100%   \n" + summary;
        QTest::newRow("success, quiet") << true << true << 0 << QByteArray();
        // The newline between the two ends the progress line, which is rewritten in place and
        // still open, so that the error starts on a line of its own. The quiet row below has no
        // such line to end and expects the bare error.
        QTest::newRow("failure") << false << false << 1 << progress + "\n" + noRoads;
        QTest::newRow("failure, quiet") << true << false << 1 << noRoads;
    }

    void output()
    {
        QFETCH(bool, quiet);
        QFETCH(bool, roads);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);

        // Without a highway tag the same way is no road, so the extract is well formed and read to
        // its end, and the build fails only for lack of content.
        QVERIFY(oneBlob(roads ? oneRoad() : QList<PbfWay>{{7, {1, 2}, {{"surface", "asphalt"}}}}).save(source));
        QStringList arguments{"town.osm.pbf", "Town.surface.sqlite"};
        if (quiet) {
            arguments.prepend("-q");
        }
        const result_t r = run(arguments);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.err, err);
        QCOMPARE(r.out, QByteArray());
        // A target is expected exactly when there were roads; the ".part" file must be gone in
        // both cases.
        QCOMPARE(QFileInfo::exists(target), roads);
        QVERIFY(!QFileInfo::exists(target + ".part"));
    }

    // Many blobs of different sizes: the display shows every new rounded
    // percentage once, with the message of the phase that reached it.
    void progressPercentages()
    {
        PbfWriter w;
        w.header();
        QList<qint64> ends;
        int count = 0;
        // The blobs hold 1, 4, 13 and so on up to 364 ways, 1530 in all, so the steps between
        // percentages are uneven: early blobs may add no new percentage while late ones skip
        // several.
        for (int i = 0; i < 12; ++i) {
            QList<PbfWay> ways;
            for (int j = 0; j <= i * i * 3; ++j) {
                ways.append({++count, {1, 2}, {{"highway", QByteArray::number(j)}}});
            }
            w.ways(ways);
            // The offset at which a blob ends is the position that progress is reckoned from once
            // that blob has been read.
            ends.append(w.bytes().size());
        }
        w.denseNodes(twoNodes());
        ends.append(w.bytes().size());
        QVERIFY(w.save(source));
        const double size = w.bytes().size();

        // Replays the progress reports expected of the tool, as a fraction and a message. The file
        // is read twice, each pass taking 40 % of the scale: a blob that ends at half the file
        // stands for 20 % in the first pass and 60 % in the second.
        QList<QPair<double, QString>> calls{{0.0, "Reading ways..."}};
        for (qint64 end : ends) {
            calls.append({0.4 * end / size, "Reading ways..."});
        }
        calls.append({0.4, "Reading node locations..."});
        for (qint64 end : ends) {
            calls.append({0.4 + 0.4 * end / size, "Reading node locations..."});
        }
        // The second pass ends at the end of the file, 0.4 + 0.4 = 0.8, so 80 % has already been
        // shown with the node message and neither of these two calls adds any text.
        calls.append({0.8, "Writing database..."});
        calls.append({0.8, "Writing database..."});
        calls.append({1.0, "Done."});
        QByteArray expected;
        // No percentage is negative, so the opening 0 % counts as new and is shown.
        int last = -1;
        for (const auto& [fraction, message] : calls) {
            const int percent = int(std::lround(fraction * 100));
            // A report with an unchanged rounded percentage is dropped even if its message is new,
            // which is why the phase that reaches a number first gives it its text.
            if (percent != last) {
                expected += "\r" + message.toUtf8() + " " + QByteArray::number(percent) + "%   ";
                last = percent;
            }
        }

        const result_t r = run({"town.osm.pbf", "Town.surface.sqlite"});
        QCOMPARE(r.exitCode, 0);
        const QList<QByteArray> lines = r.err.split('\n');
        // The three parts are the progress line, the summary and the empty rest after the last
        // newline. Any further line, such as a warning, breaks the count.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), expected);
        // arg() replaces both places marked %1, so ways and chunks are each expected to equal
        // count. Every way refers to the same two nodes, yet the summary counts them once per way:
        // 1530 ways give 3060 nodes.
        QCOMPARE(lines.at(1), QString("Town.surface.sqlite: %1 ways, %2 nodes, %1 chunks").arg(count).arg(2 * count).toUtf8());
    }

    void regionName_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("database"); // relative to the working directory
        QTest::addColumn<QString>("name");

        // The default name is the target's file name, without its folder, up to the first dot, so
        // ".surface.sqlite" goes as a whole.
        QTest::newRow("from the target") << QStringList{"town.osm.pbf", "Belgium.surface.sqlite"} << "Belgium.surface.sqlite"
                                         << "Belgium";
        QTest::newRow("target without dot") << QStringList{"town.osm.pbf", "sub/alps"} << "sub/alps"
                                            << "alps";
        // Nothing stands before the first dot, so the name is empty, and the build still succeeds.
        QTest::newRow("target begins with a dot") << QStringList{"town.osm.pbf", "sub/.hidden.sqlite"} << "sub/.hidden.sqlite"
                                                  << "";
        QTest::newRow("name option") << QStringList{"-n", "Nord Holland", "town.osm.pbf", "x.sqlite"} << "x.sqlite"
                                     << "Nord Holland";
        QTest::newRow("long name option") << QStringList{"town.osm.pbf", "x.sqlite", "--name=\u00c5lesund"} << "x.sqlite"
                                          << "\u00c5lesund";
        // An empty name that is given explicitly is kept; it does not fall back to "Belgium" from
        // the target.
        QTest::newRow("empty name option") << QStringList{"--name", "", "town.osm.pbf", "Belgium.surface.sqlite"}
                                           << "Belgium.surface.sqlite"
                                           << "";
    }

    void regionName()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, database);
        QFETCH(QString, name);

        // The tool does not create the target's folder, as a row of badInput_data() shows, so the
        // rows that write into "sub" need it made first.
        QVERIFY(QDir(dir.path()).mkpath("sub"));
        const result_t r = run(arguments);
        QCOMPARE(r.exitCode, 0);
        // the summary names the target exactly as given
        QVERIFY2(r.err.endsWith("\n" + database.toUtf8() + ": 1 ways, 2 nodes, 1 chunks\n"), r.err.constData());
        QCOMPARE(metaName(dir.filePath(database)), name);
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("extract"); // "<absent>": no file
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<QString>("error"); // regular expression for the text after "error: "

        const QByteArray good = oneBlob().bytes();
        PbfHeader history;
        history.requiredFeatures = QStringList{"OsmSchema-V0.6", "HistoricalInformation"};
        QTest::newRow("missing source") << QByteArray("<absent>") << "Town.surface.sqlite"
                                        << "Failed to read town\\.osm\\.pbf: No such file or directory";
        QTest::newRow("empty source") << QByteArray() << "Town.surface.sqlite"
                                      << "The file is empty\\.";
        // A PBF block starts with a four-byte length, so three bytes end inside it and the offset
        // told is the end of the file.
        QTest::newRow("truncated header") << good.left(3) << "Town.surface.sqlite"
                                          << "Broken PBF file at offset 3: truncated block header";
        QTest::newRow("truncated data blob") << good.chopped(5) << "Town.surface.sqlite"
                                             << QString("Broken PBF file at offset %1: truncated block").arg(good.size() - 5);
        // The first four bytes, "<?xm", read as a big-endian length are 1010792557, far more than
        // a block header may have. Offset 4 is the place just after that length.
        QTest::newRow("not a PBF file") << QByteArray("<?xml version='1.0'?>\n<osm/>\n") << "Town.surface.sqlite"
                                        << "Broken PBF file at offset 4: block header too large";
        QTest::newRow("history file") << PbfWriter().header(history).bytes() << "Town.surface.sqlite"
                                      << "This is an OSM history file \\(\\.osh\\.pbf\\), it is not supported\\. "
                                         "Please use a regular extract \\(\\.osm\\.pbf\\)\\.";
        QTest::newRow("directory as target") << good << "folder"
                                             << "The target folder is a directory\\.";
        // Linux lets nobody create ordinary files in /proc, not even root, so the row also holds
        // when the tests run as root. The pattern accepts any wording.
        QTest::newRow("target in an unwritable place") << good << "/proc/Town.surface.sqlite"
                                                       << ".+";
        // badInput() compares the source's bytes afterwards, so this row also proves that the
        // extract was not overwritten before the refusal.
        QTest::newRow("source as target") << good << "town.osm.pbf"
                                          << "The target town.osm.pbf would overwrite the source extract town.osm.pbf\\.";
        // A FIFO without a writer would block the first read for good.
        QTest::newRow("FIFO as source") << QByteArray("<fifo>") << "Town.surface.sqlite"
                                        << "The source town.osm.pbf is not a regular file\\.";
        QTest::newRow("empty target") << good << ""
                                      << "No target file given\\.";
        QTest::newRow("target in a missing folder") << good << "missing/Town.surface.sqlite"
                                                    << "Cannot write into the folder .+/missing of the target: No such file or directory";
        // The tool's own standard output, a pipe.
        QTest::newRow("descriptor link as target") << good << "/proc/self/fd/1"
                                                   << "The target /proc/self/fd/1 is not a regular file\\.";
        // 60 million zero deltas are 60 kB of zlib; decoded they would be gigabytes.
        PbfWriter huge;
        huge.header();
        const qint64 hugeStart = huge.bytes().size();
        // The way is put together field by field: id 9, key 1 and value 2 of the string table,
        // then the references as deltas in field 8. A delta of zero takes one byte, so 60 million
        // bytes are 60 million references.
        huge.block(PbfBlock()
                       .strings({"highway", "track"})
                       .group(PbMessage().message(
                           3, PbMessage().varint(1, 9).packedUint(2, {1}).packedUint(3, {2}).bytes(8, QByteArray(60000000, '\0')))));
        // Makes sure that the block really is stored compressed. Otherwise the extract itself
        // would be huge and the row would no longer test a small input that unpacks to a large
        // one.
        QVERIFY(huge.bytes().size() - hugeStart < 200000);
        QTest::newRow("a way of 60 million references")
            << huge.bytes() << "Town.surface.sqlite"
            << QString("Broken PBF data block before offset %1: way with more than 100000 node references").arg(huge.bytes().size());
    }

    // One error line, status 1, no ".part" and the old target as it was.
    void badInput()
    {
        QFETCH(QByteArray, extract);
        QFETCH(QString, targetName);
        QFETCH(QString, error);

        // The extract from init() goes first, so that "<absent>" leaves nothing behind and
        // mkfifo() finds the name free.
        QFile::remove(source);
        if (extract == "<fifo>") {
            QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        } else if (extract != "<absent>") {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(extract);
        }
        // filePath() leaves an absolute name as it is, so the /proc targets are looked up where
        // the tool would write them and not below the temporary folder.
        const QString targetPath = QDir(dir.path()).filePath(targetName);
        // True where an old database can be laid at the target beforehand. The source is left out
        // because writing there would destroy the extract under test. "folder" passes these
        // conditions too, so the branches here and after the run must ask for it first.
        const bool plainTarget = !targetName.isEmpty() && !targetName.startsWith("/") && !targetName.startsWith("missing/")
                                 && targetName != "town.osm.pbf";
        if (targetName == "folder") {
            // The entry inside makes the folder non-empty and lets the check after the run see
            // that its contents were left alone.
            QVERIFY(QDir(dir.path()).mkpath("folder/keep"));
        } else if (plainTarget) {
            QFile old(targetPath);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
        }

        const result_t r = run({"-q", "town.osm.pbf", targetName});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(QRegularExpression("^error: " + error + "\n$").match(r.err).hasMatch(), r.err.constData());
        QVERIFY(!QFileInfo::exists(targetPath + ".part"));
        // For an empty target name, a careless ".part" suffix would give a file of just that name
        // in the working directory, which the check before this one does not look at.
        QVERIFY(!QFileInfo::exists(dir.filePath(".part")));
        if (targetName == "folder") {
            QVERIFY(QFileInfo::exists(targetPath + "/keep"));
        } else if (plainTarget) {
            QCOMPARE(fileBytes(targetPath), QByteArray("old database"));
        }
        // Opening a FIFO that has no writer would block the test itself, so its type is checked
        // instead of its bytes.
        if (extract == "<fifo>") {
            QVERIFY(QFileInfo(source).isReadable() && !QFileInfo(source).isFile());
        } else if (extract != "<absent>") {
            QCOMPARE(fileBytes(source), extract);
        }
    }

    // Outside text on the tool's lines, from its command line or through the
    // builder, is shown at most 80 characters long and with what would act on
    // a terminal escaped.
    void echoedInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line"); // a whole line of standard error; %1 the working directory

        const QString longName(100, 'z');
        // 40 characters, three dots and 37 characters make the 80 allowed: the middle is cut out
        // and both ends stay readable.
        const QString cut = QString(40, 'z') + "..." + QString(37, 'z');
        QTest::newRow("unknown option with a terminal escape")
            << QStringList{"--\x1b[2Jx", "town.osm.pbf", "T.sqlite"} << 1 << "error: Unknown option '\\x1b[2Jx'.";
        QTest::newRow("unknown options, one long")
            << QStringList{"--" + longName, "--a\nb", "town.osm.pbf", "T.sqlite"} << 1 << "error: Unknown options: " + cut + ", a\\nb.";
        // The folder is expected uncut, so the temporary path has to be short enough for the whole
        // of it to stay within 80 characters.
        QTest::newRow("a tab in the target's missing folder")
            << QStringList{"-q", "town.osm.pbf", "mis\tsing/T.sqlite"} << 1
            << "error: Cannot write into the folder %1/mis\\tsing of the target: No such file or directory";
        QTest::newRow("a tab in the target of the summary")
            << QStringList{"town.osm.pbf", "a\tb.sqlite"} << 0 << "a\\tb.sqlite: 1 ways, 2 nodes, 1 chunks";
        // The name has 107 characters. Its last 37 are kept, that is 30 times "z" and the seven of
        // ".sqlite", so the extension survives the cut.
        QTest::newRow("a long target in the summary") << QStringList{"town.osm.pbf", longName + ".sqlite"} << 0
                                                      << QString(40, 'z') + "..." + QString(30, 'z') + ".sqlite: 1 ways, 2 nodes, 1 chunks";
    }

    void echoedInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, line);

        const result_t r = run(arguments);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, QByteArray());
        const QString expected = QString(line).replace("%1", QFileInfo(dir.path()).absoluteFilePath());
        // Compares whole lines, because the rows without -q also print progress. A line break
        // echoed unescaped would split the line and fail the row.
        QVERIFY2(QString::fromUtf8(r.err).split('\n').contains(expected), r.err.constData());
    }

    // A tool whose Qt finds no SQLite driver, or one it cannot load, says so
    // and why before it reads the extract, in one line of its own and without
    // Qt's warnings. A qt.conf beside the tool points Qt's plugins elsewhere;
    // the plugin that cannot be loaded is a copy of the installed one that
    // needs a library of another name.
    void missingDriver_data()
    {
        QTest::addColumn<bool>("withPlugin");
        QTest::addColumn<QString>("cause"); // %1: the plugin's path
        QTest::newRow("no plugin") << false << "it is not installed";
        QTest::newRow("a library the plugin needs is missing")
            << true << "%1: libsqlitX.so.0: cannot open shared object file: No such file or directory";
    }

    void missingDriver()
    {
        QFETCH(bool, withPlugin);
        QFETCH(QString, cause);
        const QString tool = dir.filePath("bin/brv_surfacedb");
        // Qt looks for qt.conf beside the running program, so a copy in a folder of its own can be
        // given other plugin paths without touching the built tool.
        QVERIFY(QDir(dir.path()).mkpath("bin") && (QFileInfo::exists(tool) || QFile::copy(QStringLiteral(BRV_TOOL), tool)));
        // The folder "none" is never created, so Qt finds no driver there at all.
        const QString plugins = dir.filePath(withPlugin ? "plugins" : "none");
        const QString plugin = plugins + "/sqldrivers/libqsqlite.so";
        if (withPlugin) {
            QFile installed(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/sqldrivers/libqsqlite.so");
            QVERIFY2(installed.open(QIODevice::ReadOnly), qPrintable(installed.fileName()));
            QByteArray bytes = installed.readAll();
            // The explicit length takes in the terminating NUL, so the match ends where the
            // library name ends. The replacement is one letter shorter and has a second NUL, which
            // keeps it at 16 bytes: the plugin stays a valid library whose offsets still fit.
            const QByteArray needed("libsqlite3.so.0\0", 16);
            // If the installed plugin does not ask for this library, the replacement would change
            // nothing and the copy would load, so the test stops here.
            QVERIFY(bytes.contains(needed));
            bytes.replace(needed, QByteArray("libsqlitX.so.0\0\0", 16));
            QFile copy(plugin);
            QVERIFY(QDir().mkpath(plugins + "/sqldrivers") && copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
        }
        QFile conf(dir.filePath("bin/qt.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly) && conf.write("[Paths]\nPlugins=" + QFile::encodeName(plugins) + "\n") > 0);
        // Closing flushes Qt's buffer to the file; the tool started below must find the setting
        // complete.
        conf.close();
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
        old.close();

        // run() always starts the tool at its built path, so the copy is started directly.
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(tool, {"town.osm.pbf", "Town.surface.sqlite"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // The comparison is exact, so a warning from Qt or any progress text would fail it. The
        // leading newline is the one that ends the progress line in a run without -q, printed here
        // although no progress came before it.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 "\nerror: Cannot load Qt's SQLite driver QSQLITE: " + cause.arg(plugin) + "\n");
        QCOMPARE(fileBytes(target), QByteArray("old database"));
        QVERIFY(!QFileInfo::exists(target + ".part"));
    }

    // Under an address-space limit raised step by step from where the tool
    // can barely start to where the build succeeds, every failure is one of
    // the out-of-memory texts, with no ".part" and the old target kept; no
    // run may end by an uncaught exception. On the way the limit passes
    // through each phase: the passes, the early refusal once the nodes are
    // counted, and the writing.
#ifndef BRV_SANITIZED
    void memoryLimits()
    {
        const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        if (prlimit.isEmpty()) {
            BRV_SKIP_UNLESS_CI("prlimit is not installed");
        }
        // A million nodes on a grid, a thousand ways of a thousand of them.
        constexpr int kSide = 1000;
        PbfWriter w;
        w.header();
        for (int row = 0; row < kSide; ++row) {
            QList<PbfNode> nodes;
            for (int column = 0; column < kSide; ++column) {
                // Ids run without gaps from 1 (row 0, column 0) to 1000000 (row 999, column 999).
                // The ways below use the same formula for their references, so each follows one
                // row of the grid.
                nodes.append({row * kSide + column + 1, 470000000 + row * 1000, 80000000 + column * 1000});
            }
            w.denseNodes(nodes);
        }
        QList<PbfWay> ways;
        for (int row = 0; row < kSide; ++row) {
            PbfWay way{100 + row, {}, {{"highway", "track"}}};
            for (int column = 0; column < kSide; ++column) {
                way.refs.append(row * kSide + column + 1);
            }
            ways.append(way);
        }
        w.ways(ways);
        QVERIFY(w.save(source));
        const auto writeOldTarget = [&] {
            QFile old(target);
            return old.open(QIODevice::WriteOnly) && old.write("old database") > 0;
        };
        // The limit is given to prlimit in bytes with decimal megabytes: 16 becomes --as=16000000.
        // It holds for the tool because prlimit starts it under that limit.
        const auto limited = [&](qint64 megabytes) {
            return result_t(run({"-q", source, target}, {prlimit, QString("--as=%1").arg(megabytes * 1000000)}));
        };
        QVERIFY(writeOldTarget());
        // Proves that the build succeeds under 4000 MB, the bound of the loop below, so reaching
        // that bound there means a real failure and not an extract that is too large.
        QCOMPARE(limited(4000).exitCode, 0);

        const QRegularExpression outOfMemory("^error: (Out of memory reading the PBF file at offset \\d+\\."
                                             "|Out of memory while building .+\\."
                                             "|Not enough memory to build .+: it needs about \\d+ MB more, \\d+ MB are available\\."
                                             "|Cannot load Qt's SQLite driver QSQLITE: .+: Cannot allocate memory)\n$");
        // Gathers the first four words of the messages met, such as "Out of memory reading", which
        // tell the phases apart while leaving out offsets and sizes.
        QSet<QString> seen;
        qint64 megabytes = 16;
        // The steps are small because a phase may be the one that fails only within a narrow range
        // of limits; larger steps could jump over it and leave its text out of seen.
        for (;; megabytes += 2) {
            QVERIFY2(megabytes < 4000, "no limit let the build succeed");
            // The successful run above has left a real database at the target, so the old text
            // must be laid down again before a failing run can be shown to keep it.
            QVERIFY(writeOldTarget());
            const result_t r = limited(megabytes);
            QVERIFY2(r.exitCode >= 0, qPrintable(QString("crashed under %1 MB").arg(megabytes)));
            if (r.exitCode == 0) {
                break;
            }
            QVERIFY2(!QFileInfo::exists(target + ".part"), qPrintable(QString("under %1 MB").arg(megabytes)));
            QCOMPARE(fileBytes(target), QByteArray("old database"));
            // Status 127 is accepted only until a phase has reported running out of memory. Once
            // the tool is known to start, a higher limit must not bring the loader's failure back,
            // and the comparison below rejects it.
            if (r.exitCode == 127 && seen.isEmpty()) {
                continue; // too small for the dynamic loader; main() never ran
            }
            QCOMPARE(r.exitCode, 1);
            const QRegularExpressionMatch match = outOfMemory.match(QString::fromUtf8(r.err));
            QVERIFY2(match.hasMatch(), r.err.constData());
            // The driver's plugin not mapped is a start that failed, before
            // any phase.
            if (!match.captured(1).startsWith("Cannot load Qt's SQLite driver")) {
                seen.insert(match.captured(1).section(' ', 0, 3));
            }
        }
        // All three kinds must have turned up on the way, so the test also fails if a phase stops
        // reporting its shortage or the early refusal no longer takes place.
        QCOMPARE(seen, (QSet<QString>{"Out of memory reading", "Out of memory while", "Not enough memory to"}));
        // The run that ended the loop succeeded, so the old text must now have given way to a file
        // with SQLite's own header.
        QVERIFY(fileBytes(target).startsWith("SQLite format 3"));
    }
#endif

    // The new file reaches the disk before it replaces the old one, and the
    // directory after the rename; the old file goes only after that.
    void syncsBeforeAndAfterTheRename_data()
    {
        QTest::addColumn<bool>("oldTarget");
        QTest::newRow("new target") << false;
        QTest::newRow("replacing a target") << true;
    }

    void syncsBeforeAndAfterTheRename()
    {
        QFETCH(bool, oldTarget);

        const QString strace = QStandardPaths::findExecutable("strace");
        if (strace.isEmpty()) {
            BRV_SKIP_UNLESS_CI("strace is not installed");
        }
        if (oldTarget) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old database") > 0);
        }
        const QString log = dir.filePath("trace.log");
        // -f follows threads and child processes, -y prints the path behind a descriptor, without
        // which the fsync calls could not be told apart, and -o keeps the trace out of the tool's
        // standard error.
        const result_t r = run(
            {"-q", "town.osm.pbf", "Town.surface.sqlite"},
            {strace, "-f", "-y", "-o", log, "-e", "trace=fsync,fdatasync,link,linkat,rename,renameat,renameat2,unlink,unlinkat"});
        if (r.exitCode != 0 && !QFileInfo::exists(target)) {
            BRV_SKIP_UNLESS_CI("the process cannot be traced here");
        }
        QCOMPARE(r.exitCode, 0);
        const QString trace = QString::fromUtf8(fileBytes(log));
        // The paths that strace prints for descriptors have their symbolic links resolved, so the
        // patterns need the canonical path; a temporary folder reached through a link would not
        // match otherwise.
        const QString dirPath = QFileInfo(dir.path()).canonicalFilePath();
        // Gives the offset of the first matching call in the log, or -1. The log is in order of
        // time, so comparing two offsets tells which call came first.
        const auto at = [&](const QString& pattern) {
            const QRegularExpressionMatch m = QRegularExpression(pattern, QRegularExpression::MultilineOption).match(trace);
            return m.hasMatch() ? m.capturedStart() : -1;
        };
        const qsizetype syncPart = at("fsync\\(\\d+<" + QRegularExpression::escape(dirPath + "/Town.surface.sqlite.part") + ">\\) = 0");
        const qsizetype rename = at("rename\\w*\\(.*\"Town\\.surface\\.sqlite\\.part\".*\"Town\\.surface\\.sqlite\".*\\) = 0");
        // The ">" right after the folder's path keeps this from matching the sync of a file inside
        // it. As the first match counts, a sync of the folder before the rename would fail the
        // order below.
        const qsizetype syncDir = at("fsync\\(\\d+<" + QRegularExpression::escape(dirPath) + ">\\) = 0");
        QVERIFY2(syncPart >= 0 && rename >= 0 && syncDir >= 0, qPrintable(trace));
        QVERIFY2(syncPart < rename && rename < syncDir, qPrintable(trace));
        if (oldTarget) {
            const qsizetype removeOld = at("unlink\\w*\\(.*\"Town\\.surface\\.sqlite\\.old\".*\\) = 0");
            // Together with the checks around it this fixes the order for a replacement: link the
            // old file to ".old", rename ".part" over the target, sync the folder, remove ".old".
            QVERIFY2(removeOld > syncDir, qPrintable(trace));
            // The old file is linked to its backup name, never moved away,
            // so that the target exists at every moment of the replacement.
            const qsizetype linkOld = at("link\\w*\\(.*\"Town\\.surface\\.sqlite\".*\"Town\\.surface\\.sqlite\\.old\".*\\) = 0");
            QVERIFY2(linkOld >= 0 && linkOld < rename, qPrintable(trace));
            // This pattern does not ask for "= 0", so even an unsuccessful attempt to move the old
            // file away fails the test.
            QVERIFY2(at("rename\\w*\\(.*\"Town\\.surface\\.sqlite\".*\"Town\\.surface\\.sqlite\\.old\"") < 0, qPrintable(trace));
        }
    }
};

// The main function made here uses QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestBrvSurfacedb)
#include "tst_brv_surfacedb.moc"
