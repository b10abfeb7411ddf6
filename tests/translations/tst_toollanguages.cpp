// Both tools as processes under the locales of the catalogues and under C:
// each run must show the texts its catalogue (and Qt's base catalogue) gives
// for the locale, worked out here with translators loaded from the build's
// catalogues, and plain English under C; a few texts are checked against
// the words themselves. Machine outputs are the same bytes in every locale.

#include "ToolProcess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace {

// A status of -1 stands for a run that did not start, did not finish in time or crashed. No row
// expects it, so such a run fails the status checks.
struct run_t
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Only LANG chooses the language: the other variables Qt reads would win.
run_t runTool(const QString& program, const QStringList& arguments, const QString& lang)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LANG"), lang);
    const ToolProcess::result_t r = ToolProcess::run(program, arguments, environment);
    return {r.status, r.out, r.err};
}

// The catalogues a tool loads for a locale, installed in this process for
// as long as the object lives; none for C.
class CCatalogues
{
public:
    CCatalogues(const QString& lang, const QString& catalogue)
    {
        // Drops the encoding: "de_DE.UTF-8" becomes "de_DE", while "C" has no dot and stays whole.
        const QLocale locale(lang.section(QLatin1Char('.'), 0, 0));
        if (locale.language() == QLocale::C)
            return;
        load(locale, catalogue, QStringLiteral(BRV_QM_DIR));
        load(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    // Takes the translators out again, also when a failed check leaves the test early. The next
    // row of texts() needs this, because it works out its English texts with no translator
    // installed.
    ~CCatalogues()
    {
        for (const auto& translator : translators)
            QCoreApplication::removeTranslator(translator.get());
    }
    // True as soon as one of the two catalogues was loaded.
    bool loaded() const { return !translators.empty(); }

private:
    // Qt tries the name with the locale's suffixes, from the specific one to the language alone. A
    // catalogue that is not found is skipped without an error, and its translator is freed here.
    void load(const QLocale& locale, const QString& name, const QString& folder)
    {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, name, QStringLiteral("_"), folder) && QCoreApplication::installTranslator(translator.get()))
            translators.push_back(std::move(translator));
    }

    // installTranslator() takes no ownership, so the translators have to be kept here for as long
    // as they are installed.
    std::vector<std::unique_ptr<QTranslator>> translators;
};

// "context|source|comment|argument": the text as the catalogues give it,
// with its %1 replaced by the argument when there is one.
QString expected(const QString& entry, const QString& dir)
{
    // "CSurfaceInfo|nearest within %1 m||25" splits into a context, a source text, an empty
    // comment and the argument 25. In English the result is "nearest within 25 m".
    const QStringList parts = entry.split(QLatin1Char('|'));
    // value() gives an empty string for a part the entry leaves out, where an index past the end
    // would not be allowed.
    const QByteArray context = parts.value(0).toUtf8(), source = parts.value(1).toUtf8(), comment = parts.value(2).toUtf8();
    // Without a matching translation this returns the source text itself, which is how the English
    // texts come about.
    const QString text = QCoreApplication::translate(context, source, comment.isEmpty() ? nullptr : comment.constData());
    // The number of parts decides, not whether the argument is empty. "brv_surfacedb|error: %1||"
    // has four parts, so its %1 is replaced by nothing and only the fixed words around it are
    // looked for.
    return parts.size() > 3 ? text.arg(QString(parts[3]).replace(QStringLiteral("$DIR"), dir)) : text;
}

// The English texts of a tool's catalogues that the language translates
// otherwise: none of them may stand as a cell of the language's output.
QSet<QString> translatedAway(const QString& which, const QString& language)
{
    const QStringList catalogues = which == u"info" ? QStringList{"brv_surfaceinfo", "brv_surface", "brv_tools"}
                                                    : QStringList{"brv_surfacedb", "brv_surface_builder", "brv_tools"};
    QSet<QString> texts;
    for (const QString& catalogue : catalogues) {
        QFile file(QStringLiteral(BRV_TS_DIR "/") + catalogue + u'_' + language + QStringLiteral(".ts"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QXmlStreamReader xml(&file);
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const QString translation = xml.readElementText();
                if (!translation.isEmpty() && translation != source)
                    texts.insert(source);
            }
        }
    }
    return texts;
}

struct cell_t
{
    qsizetype start;
    qsizetype end;
    QString text;
};

// The cells of a line of a table: words apart by single spaces, two or more
// between cells.
QList<cell_t> cellsOf(const QString& line)
{
    static const QRegularExpression cell(QStringLiteral("\\S+(?: \\S+)*"));
    QList<cell_t> cells;
    for (auto it = cell.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        cells.append({m.capturedStart(), m.capturedEnd(), m.captured()});
    }
    return cells;
}

// A number as the C run writes it in a table cell, with its unit.
const QRegularExpression kNumberCell(QStringLiteral("^(-?\\d+)(?:\\.(\\d+))?( km| %)?$"));

// The first two letters go into the row names, so a second locale of the same language would
// produce the same names again.
const QStringList kLocales{"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "nb_NO.UTF-8", "C"};

} // namespace

class TestToolLanguages : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString db;
    QString copy; // another file of the same database, so that a run reads two
    QString track;

    // Every name other than "info" gives the database tool. Both paths are fixed when the test is
    // compiled.
    QString tool(const QString& which) const { return which == u"info" ? QStringLiteral(BRV_SURFACEINFO) : QStringLiteral(BRV_SURFACEDB); }

private slots:
    // Qt Test runs this before the other slots, and a failed check here keeps all of them from
    // running.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = dir.filePath(QStringLiteral("Liechtenstein.surface.sqlite"));
        // The database comes from the tool under test itself, so a broken build step shows here,
        // with the tool's own error output.
        const run_t built = runTool(tool(QStringLiteral("db")),
                                    {QStringLiteral("-q"), QStringLiteral(BRV_DATA_DIR "/liechtenstein-2013-08-03.osm.pbf"), db},
                                    QStringLiteral("C"));
        QVERIFY2(built.status == 0, built.err.constData());
        copy = dir.filePath(QStringLiteral("Liechtenstein-copy.surface.sqlite"));
        QVERIFY(QFile::copy(db, copy));
        // Through Vaduz, along the main road.
        track = dir.filePath(QStringLiteral("vaduz.gpx"));
        // Closed, and so flushed, by its destructor at the end of this function, before any run
        // reads the track.
        QFile gpx(track);
        QVERIFY(gpx.open(QIODevice::WriteOnly));
        // The middle point, 47.1410 and 9.5209, is also the one the point rows look up.
        gpx.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                  "<trk><trkseg><trkpt lat=\"47.1380\" lon=\"9.5220\"/><trkpt lat=\"47.1410\" lon=\"9.5209\"/>"
                  "<trkpt lat=\"47.1440\" lon=\"9.5190\"/></trkseg></trk></gpx>\n");
    }

    void texts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("onError"); // the texts on standard error, else on standard output
        QTest::addColumn<QStringList>("texts");

        for (const QString& lang : kLocales) {
            const QByteArray l = lang.left(2).toUtf8();
            QTest::addRow("%s summary", l.constData())
                << lang << "info" << QStringList{"$DB"} << 0 << false
                << QStringList{"CSurfaceSummary|region|",   "CSurfaceSummary|surface class|", "CSurfaceSummary|length (km)|",
                               "CSurfaceSummary|way type|", "CSurface|paved|surface class",   "CSurface|forest/field track|way type"};
            QTest::addRow("%s point", l.constData())
                << lang << "info" << QStringList{"$DB", "47.1410", "9.5209"} << 0 << false
                << QStringList{"CSurfaceInfo|lookup|", "CSurfaceInfo|cell|", "CSurfaceInfo|nearest within %1 m||25",
                               "CSurface|paved (assumed)|surface", "CSurface|busy road|way type"};
            QTest::addRow("%s track", l.constData())
                << lang << "info" << QStringList{"$DB", "--track", "$TRACK"} << 0 << false
                << QStringList{"CSurfaceTrackReport|samples|", "CSurfaceTrackReport|label|", "CSurface|busy road|way type"};
            QTest::addRow("%s info help", l.constData())
                << lang << "info" << QStringList{"--help"} << 0 << false
                << QStringList{"QCommandLineParser|Displays help on commandline options.|",
                               "CSurfaceInfo|search radius in metres: of the nearest-way lookup at a point and along a track with "
                               "--lookup cell or nearest (default: 25), of the matched lookup (default: 50)|",
                               "CSurfaceInfo|the ways a matched track may follow: every way, or those open to cars, bikes or walkers "
                               "(default: any)|",
                               "CSurfaceInfo|surface database (.surface.sqlite) or a folder of them; several are read as one|"};
            QTest::addRow("%s db help", l.constData())
                << lang << "db" << QStringList{"--help"} << 0 << false
                << QStringList{"QCommandLineParser|Displays help on commandline options.|", "brv_surfacedb|no progress output|",
                               "brv_surfacedb|OSM extract (.osm.pbf)|"};
            QTest::addRow("%s info error", l.constData())
                << lang << "info" << QStringList{"$DB", "95", "9.5"} << 1 << true
                << QStringList{"CToolCommandLine|error: %1||", "CSurfaceInfo|invalid latitude %1: give degrees from -90 to 90||95"};
            QTest::addRow("%s info argument error", l.constData())
                << lang << "info" << QStringList{"$DB", "42.5"} << 1 << true
                << QStringList{"CSurfaceInfo|a lone coordinate %1: give a latitude and a longitude||42.5"};
            QTest::addRow("%s db error", l.constData())
                << lang << "db" << QStringList{"-q", BRV_DATA_DIR "/liechtenstein-2013-08-03.osm.pbf", "$DIR"} << 1 << true
                << QStringList{"CToolCommandLine|error: %1||", "CSurfaceDbBuilder|The target %1 is a directory.||$DIR"};
        }
    }

    void texts()
    {
        QFETCH(QString, lang);
        QFETCH(QString, which);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(bool, onError);
        QFETCH(QStringList, texts);

        // replaceInStrings() changes the list in place and returns it, which allows the chain.
        arguments.replaceInStrings(QStringLiteral("$DB"), db).replaceInStrings(QStringLiteral("$TRACK"), track);
        arguments.replaceInStrings(QStringLiteral("$DIR"), dir.path());
        const run_t r = runTool(tool(which), arguments, lang);
        QCOMPARE(r.status, status);
        // --help wraps long descriptions: compare with the spaces squeezed.
        const QString shown = QString::fromUtf8(onError ? r.err : r.out).simplified();

        // This has to come before the catalogues are installed. Afterwards expected() would give
        // the translated texts here too, and the count below would stay at 0.
        QStringList english;
        for (const QString& entry : texts)
            english.append(expected(entry, dir.path()).simplified());
        const CCatalogues catalogues(lang, which == u"info" ? QStringLiteral("brv_surfaceinfo") : QStringLiteral("brv_surfacedb"));
        // Under C nothing may be loaded; for every other locale at least one catalogue must be
        // there, or the comparison would be with English texts.
        QCOMPARE(catalogues.loaded(), lang != u"C");
        int translated = 0;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString text = expected(texts[i], dir.path()).simplified();
            QVERIFY2(shown.contains(text), qPrintable(QStringLiteral("%1 lacks \"%2\":\n%3").arg(lang, text, shown)));
            // A word may be the same in both languages, so a single equal text is no failure; only
            // the total counts.
            translated += text != english[i] ? 1 : 0;
        }
        // Where a catalogue exists, the run is not English by accident.
        if (lang == u"C")
            QCOMPARE(translated, 0);
        else
            QVERIFY2(translated > 0, qPrintable(shown));
    }

    // What a user reads, in every language: no cell left English where the
    // catalogue translates it, the numbers of the tables written with the
    // locale's decimal point and in the same places as in C, every column
    // of a table aligned (its cells beginning or ending at one place), and a
    // usage line of one language.
    void rendered_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("arguments");

        for (const QString& lang : kLocales) {
            if (lang == u"C")
                continue;
            const QByteArray l = lang.left(2).toUtf8();
            QTest::addRow("%s summary", l.constData()) << lang << "info" << QStringList{"$DB"};
            QTest::addRow("%s summary of two", l.constData()) << lang << "info" << QStringList{"$DB", "$COPY"};
            QTest::addRow("%s point", l.constData()) << lang << "info" << QStringList{"$DB", "47.1410", "9.5209", "-r", "12.5"};
            QTest::addRow("%s point without data", l.constData()) << lang << "info" << QStringList{"$DB", "47.1410", "9.6", "-r", "2.5"};
            QTest::addRow("%s track", l.constData()) << lang << "info" << QStringList{"$DB", "--track", "$TRACK"};
            QTest::addRow("%s track by cell", l.constData())
                << lang << "info" << QStringList{"$DB", "--track", "$TRACK", "--lookup", "cell", "--step", "2.5"};
            QTest::addRow("%s info help", l.constData()) << lang << "info" << QStringList{"--help"};
            QTest::addRow("%s db help", l.constData()) << lang << "db" << QStringList{"--help"};
        }
    }

    void rendered()
    {
        QFETCH(QString, lang);
        QFETCH(QString, which);
        QFETCH(QStringList, arguments);

        arguments.replaceInStrings(QStringLiteral("$DB"), db).replaceInStrings(QStringLiteral("$COPY"), copy);
        arguments.replaceInStrings(QStringLiteral("$TRACK"), track);
        const run_t shown = runTool(tool(which), arguments, lang);
        const run_t c = runTool(tool(which), arguments, QStringLiteral("C"));
        QCOMPARE(shown.status, 0);
        QCOMPARE(c.status, 0);
        const QStringList lines = QString::fromUtf8(shown.out).split(u'\n');
        const QStringList cLines = QString::fromUtf8(c.out).split(u'\n');
        const QSet<QString> english = translatedAway(which, lang.left(2));
        QVERIFY(english.size() > 20);
        const bool help = arguments.contains(QStringLiteral("--help"));

        for (const QString& line : lines) {
            for (const cell_t& cell : cellsOf(line))
                QVERIFY2(!english.contains(cell.text), qPrintable(QStringLiteral("English cell \"%1\" in:\n%2").arg(cell.text, shown.out)));
        }
        if (help) {
            // Qt's words and ours, the arguments' names, in one language.
            static const QRegularExpression word(QStringLiteral("[^\\s\\[\\]]+"));
            for (auto it = word.globalMatch(lines.value(0)); it.hasNext();) {
                const QString w = it.next().captured();
                QVERIFY2(!english.contains(w), qPrintable(QStringLiteral("English \"%1\" in: %2").arg(w, lines.value(0))));
            }
            return;
        }

        // The same lines as in C, each number in its place.
        QCOMPARE(lines.size(), cLines.size());
        QLocale locale(lang.section(u'.', 0, 0));
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        int numbers = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QList<cell_t> cells = cellsOf(lines[i]), cCells = cellsOf(cLines[i]);
            QCOMPARE(cells.size(), cCells.size());
            for (qsizetype k = 0; k < cCells.size(); ++k) {
                const QRegularExpressionMatch m = kNumberCell.match(cCells[k].text);
                if (!m.hasMatch())
                    continue;
                const int decimals = int(m.capturedLength(2));
                const double value = cCells[k].text.section(u' ', 0, 0).toDouble();
                const QString number = decimals > 0 ? locale.toString(value, 'f', decimals) : locale.toString(qint64(value));
                QCOMPARE(cells[k].text, number + m.captured(3));
                ++numbers;
            }
        }
        // The point's answers have their number in a title: the radius.
        const qsizetype radius = arguments.indexOf(QStringLiteral("-r"));
        if (radius >= 0)
            QVERIFY2(shown.out.contains(locale.toString(arguments.value(radius + 1).toDouble()).toUtf8() + " m"), shown.out.constData());
        else
            QVERIFY(numbers > 0);

        // The tables: lines apart from the others by blank lines; the head of
        // a track or a point's answers are tables too.
        QList<QList<cell_t>> block;
        const auto checkBlock = [&]() {
            for (qsizetype column = 1;; ++column) {
                QSet<qsizetype> starts, ends;
                for (const QList<cell_t>& row : block) {
                    if (row.size() > column) {
                        starts.insert(row[column].start);
                        ends.insert(row[column].end);
                    }
                }
                if (starts.isEmpty())
                    return true;
                if (starts.size() > 1 && ends.size() > 1)
                    return false;
            }
        };
        for (const QString& line : lines + QStringList{QString()}) {
            if (!line.isEmpty()) {
                block.append(cellsOf(line));
                continue;
            }
            QVERIFY2(checkBlock(), qPrintable(QStringLiteral("a table out of line:\n%1").arg(shown.out)));
            block.clear();
        }
    }

    // A few words, as written: the catalogue entries themselves are right,
    // and Qt's own text comes from Qt's German catalogue.
    void german_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");

        QTest::newRow("summary header") << "info" << QStringList{"$DB"} << "Oberflächenklasse    Länge (km)   Anteil";
        QTest::newRow("class") << "info" << QStringList{"$DB"} << "befestigt ";
        QTest::newRow("point") << "info" << QStringList{"$DB", "47.1410", "9.5209"} << "Zelle ";
        QTest::newRow("way type") << "info" << QStringList{"$DB", "47.1410", "9.5209"} << "Hauptverkehrsstraße";
        QTest::newRow("Qt's help") << "db" << QStringList{"--help"} << "Zeigt Hilfe zu den";
        QTest::newRow("usage") << "db" << QStringList{"--help"} << "Aufruf: ";
        QTest::newRow("error") << "info" << QStringList{"$DB", "95", "9.5"} << "Fehler: ungültige Breite 95: Grad von -90 bis 90 angeben\n";
        // The usage line names the arguments as the help does, in German.
        QTest::newRow("usage after an error") << "info" << QStringList{"$DB", "42.5"}
                                              << "\nAufruf: brv_surfaceinfo [Optionen] datenbank [datenbank ...] [breite länge]; "
                                                 "--help listet die Optionen auf\n";
        QTest::newRow("the builder's parser error") << "db" << QStringList{"--bogus", "a", "b"}
                                                    << "Fehler: Unbekannte Option 'bogus'.\nAufruf: brv_surfacedb [Optionen] quelle ziel; "
                                                       "--help listet die Optionen auf\n";
        QTest::newRow("help's usage") << "info" << QStringList{"--help"}
                                      << "Aufruf: " BRV_SURFACEINFO " [Optionen] datenbank [datenbank ...] [breite länge]\n";
        QTest::newRow("warning") << "info" << QStringList{"$DB", "-33.9", "-70.6"}
                                 << "Warnung: der Punkt -33.9, -70.6 liegt außerhalb des Gebiets der Datenbank ";
        QTest::newRow("warning of two databases") << "info" << QStringList{"$DB", "$COPY", "-33.9", "-70.6"}
                                                  << "Warnung: der Punkt -33.9, -70.6 liegt außerhalb der Gebiete aller Datenbanken: ";
    }

    void german()
    {
        QFETCH(QString, which);
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);

        arguments.replaceInStrings(QStringLiteral("$DB"), db).replaceInStrings(QStringLiteral("$COPY"), copy);
        const run_t r = runTool(tool(which), arguments, QStringLiteral("de_DE.UTF-8"));
        // Both streams are searched together, since the rows mix results, help, errors and
        // warnings.
        QVERIFY2(QString::fromUtf8(r.out + r.err).contains(text), r.out.constData());
    }

    // A catalogue changed or cut short after it was installed is left out
    // with one warning line, and the run is the one without a catalogue; the
    // tool runs from a copy beside a copy of its catalogue.
    void damagedCatalogue_data()
    {
        QTest::addColumn<int>("at"); // the byte changed, from the end when negative; none when 0
        QTest::addColumn<int>("keep"); // bytes kept, all when 0
        QTest::addColumn<bool>("sumFitted"); // the checksum made anew for the damaged file
        QTest::addColumn<bool>("sumKept"); // else its file is removed

        QTest::newRow("one byte of a text changed") << -200 << 0 << false << true;
        QTest::newRow("the first byte changed") << 1 << 0 << false << true;
        QTest::newRow("cut short") << 0 << 20000 << false << true;
        QTest::newRow("empty") << 0 << -1 << false << true;
        QTest::newRow("cut short, with its checksum") << 0 << 20000 << true << true;
        // The length of the first section, the language's.
        QTest::newRow("a length changed, with its checksum") << 19 << 0 << true << true;
        QTest::newRow("without its checksum") << 0 << 0 << false << false;
    }

    void damagedCatalogue()
    {
        QFETCH(int, at);
        QFETCH(int, keep);
        QFETCH(bool, sumFitted);
        QFETCH(bool, sumKept);

        QTemporaryDir install;
        const QString copied = install.filePath(QStringLiteral("bin/brv_surfaceinfo"));
        const QString folder = QDir::cleanPath(install.filePath(QStringLiteral("bin/" BRV_TRANSLATIONS_FROM_BIN)));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(install.filePath(QStringLiteral("bin")))
                && QFile::copy(tool(QStringLiteral("info")), copied));
        // What the tool says without a catalogue: English, with the
        // locale's numbers.
        const run_t without = runTool(copied, {db}, QStringLiteral("de_DE.UTF-8"));
        QCOMPARE(without.err, QByteArray());
        const QString qm = folder + QStringLiteral("/brv_surfaceinfo_de.qm");
        QFile source(QStringLiteral(BRV_QM_DIR "/brv_surfaceinfo_de.qm"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        if (at != 0) {
            const qsizetype offset = at > 0 ? at : bytes.size() + at;
            bytes[offset] = char(bytes[offset] ^ 0x21);
        }
        if (keep != 0)
            bytes.truncate(qMax(keep, 0));
        QFile damaged(qm);
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(bytes) == bytes.size());
        damaged.close();
        if (sumKept) {
            QFile sum(qm + QStringLiteral(".sha256"));
            QVERIFY(sum.open(QIODevice::WriteOnly));
            QFile original(QStringLiteral(BRV_QM_DIR "/brv_surfaceinfo_de.qm.sha256"));
            QVERIFY(original.open(QIODevice::ReadOnly));
            sum.write(sumFitted ? QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n' : original.readAll());
        }

        const run_t r = runTool(copied, {db}, QStringLiteral("de_DE.UTF-8"));
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, without.out);
        const QList<QByteArray> lines = r.err.split('\n');
        QCOMPARE(lines.size(), 2);
        // The folder's name may be cut; the file's stays.
        QVERIFY2(lines[0].startsWith("warning: the catalogue ") && lines[0].contains("/brv_surfaceinfo_de.qm is damaged ("),
                 r.err.constData());
    }

    // JSON, CSV, GeoJSON and GPX are for programs: numbers in C format and the
    // English names the layer style matches, whatever the user's language.
    void machineOutputs_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file"); // written by the run, else its standard output

        QTest::newRow("summary json") << QStringList{"$DB", "--json"} << "";
        QTest::newRow("point json") << QStringList{"$DB", "47.1410", "9.5209", "--json"} << "";
        QTest::newRow("geojson") << QStringList{"$DB", "--geojson", "$OUT"} << "out.geojson";
        QTest::newRow("geojsonseq per way") << QStringList{"$DB", "--geojsonseq", "$OUT", "--per", "way"} << "out.geojsons";
        QTest::newRow("track json") << QStringList{"$DB", "--track", "$TRACK", "--json"} << "";
        QTest::newRow("track csv") << QStringList{"$DB", "--track", "$TRACK", "--csv", "$OUT"} << "out.csv";
        QTest::newRow("track lines") << QStringList{"$DB", "--track", "$TRACK", "--geojson", "$OUT"} << "out.geojson";
        QTest::newRow("track gpx") << QStringList{"$DB", "--track", "$TRACK", "--gpx", "$OUT"} << "out.gpx";
    }

    void machineOutputs()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);

        QByteArray outputs[2];
        int i = 0;
        for (const QString& lang : {QStringLiteral("C"), QStringLiteral("de_DE.UTF-8")}) {
            // The first letter of the locale keeps the two runs apart: "Cout.csv" and "dout.csv".
            // Rows without a file never use the path.
            const QString out = dir.filePath(lang.left(1) + file);
            // A fresh copy for each run, because the replacement would otherwise leave the first
            // run's path in place of $OUT.
            QStringList args = arguments;
            args.replaceInStrings(QStringLiteral("$DB"), db).replaceInStrings(QStringLiteral("$TRACK"), track);
            const run_t r = runTool(tool(QStringLiteral("info")), args.replaceInStrings(QStringLiteral("$OUT"), out), lang);
            QVERIFY2(r.status == 0, r.err.constData());
            QFile written(out);
            // A file that cannot be opened counts as empty output, which one of the checks below
            // then reports.
            outputs[i++] = file.isEmpty() ? r.out : (written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray());
        }
        // Two empty outputs would be equal and pass the comparison.
        QVERIFY(!outputs[0].isEmpty());
        QCOMPARE(outputs[1], outputs[0]);
        // English names are what is compared, not two translations alike.
        QVERIFY(outputs[0].contains("paved"));
    }
};

// Creates a QCoreApplication, which the translators need, and requires no display.
QTEST_GUILESS_MAIN(TestToolLanguages)
#include "tst_toollanguages.moc"
