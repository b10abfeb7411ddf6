// Both tools as processes under the locales of the catalogues and under C:
// each run must show the texts its catalogue (and Qt's base catalogue) gives
// for the locale, worked out here with translators loaded from the build's
// catalogues, and plain English under C; a few texts are checked against
// the words themselves. Machine outputs are the same bytes in every locale.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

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
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    run_t result;
    if (!process.waitForFinished(60000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// The catalogues a tool loads for a locale, installed in this process for
// as long as the object lives; none for C.
class CCatalogues
{
public:
    CCatalogues(const QString& lang, const QString& catalogue)
    {
        const QLocale locale(lang.section(QLatin1Char('.'), 0, 0));
        if (locale.language() == QLocale::C)
            return;
        load(locale, catalogue, QStringLiteral(BRV_QM_DIR));
        load(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    ~CCatalogues()
    {
        for (const auto& translator : translators)
            QCoreApplication::removeTranslator(translator.get());
    }
    bool loaded() const { return !translators.empty(); }

private:
    void load(const QLocale& locale, const QString& name, const QString& folder)
    {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, name, QStringLiteral("_"), folder) && QCoreApplication::installTranslator(translator.get()))
            translators.push_back(std::move(translator));
    }

    std::vector<std::unique_ptr<QTranslator>> translators;
};

// "context|source|comment|argument": the text as the catalogues give it,
// with its %1 replaced by the argument when there is one.
QString expected(const QString& entry, const QString& dir)
{
    const QStringList parts = entry.split(QLatin1Char('|'));
    const QByteArray context = parts.value(0).toUtf8(), source = parts.value(1).toUtf8(), comment = parts.value(2).toUtf8();
    const QString text = QCoreApplication::translate(context, source, comment.isEmpty() ? nullptr : comment.constData());
    return parts.size() > 3 ? text.arg(QString(parts[3]).replace(QStringLiteral("$DIR"), dir)) : text;
}

const QStringList kLocales{"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "nb_NO.UTF-8", "C"};

} // namespace

class TestToolLanguages : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString db;
    QString copy; // another file of the same database, so that a run reads two
    QString track;

    QString tool(const QString& which) const { return which == u"info" ? QStringLiteral(BRV_SURFACEINFO) : QStringLiteral(BRV_SURFACEDB); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = dir.filePath(QStringLiteral("Liechtenstein.surface.sqlite"));
        const run_t built = runTool(tool(QStringLiteral("db")),
                                    {QStringLiteral("-q"), QStringLiteral(BRV_DATA_DIR "/liechtenstein-2013-08-03.osm.pbf"), db},
                                    QStringLiteral("C"));
        QVERIFY2(built.status == 0, built.err.constData());
        copy = dir.filePath(QStringLiteral("Liechtenstein-copy.surface.sqlite"));
        QVERIFY(QFile::copy(db, copy));
        // Through Vaduz, along the main road.
        track = dir.filePath(QStringLiteral("vaduz.gpx"));
        QFile gpx(track);
        QVERIFY(gpx.open(QIODevice::WriteOnly));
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
                               "CSurfaceInfo|the ways a matched track may follow: chosen by the track's speed, every way, or those "
                               "open to cars, bikes or walkers (default: auto; a track without times uses every way)|",
                               "CSurfaceInfo|surface database (.surface.sqlite) or a folder of them; several are read as one|"};
            QTest::addRow("%s db help", l.constData())
                << lang << "db" << QStringList{"--help"} << 0 << false
                << QStringList{"QCommandLineParser|Displays help on commandline options.|", "brv_surfacedb|no progress output|",
                               "brv_surfacedb|OSM extract (.osm.pbf)|"};
            QTest::addRow("%s info error", l.constData())
                << lang << "info" << QStringList{"$DB", "95", "9.5"} << 1 << true
                << QStringList{"CSurfaceInfo|error: |", "CSurfaceInfo|invalid latitude %1: give degrees from -90 to 90||95"};
            QTest::addRow("%s info argument error", l.constData())
                << lang << "info" << QStringList{"$DB", "42.5"} << 1 << true
                << QStringList{
                       "CSurfaceInfo|a lone coordinate %1: give a latitude and a longitude||42.5",
                       "CSurfaceInfo|usage: brv_surfaceinfo DATABASE [DATABASE ...] [LAT LON] [options]; --help lists the options|"};
            QTest::addRow("%s db error", l.constData())
                << lang << "db" << QStringList{"-q", BRV_DATA_DIR "/liechtenstein-2013-08-03.osm.pbf", "$DIR"} << 1 << true
                << QStringList{"brv_surfacedb|error: %1||", "CSurfaceDbBuilder|The target %1 is a directory.||$DIR"};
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

        arguments.replaceInStrings(QStringLiteral("$DB"), db).replaceInStrings(QStringLiteral("$TRACK"), track);
        arguments.replaceInStrings(QStringLiteral("$DIR"), dir.path());
        const run_t r = runTool(tool(which), arguments, lang);
        QCOMPARE(r.status, status);
        // --help wraps long descriptions: compare with the spaces squeezed.
        const QString shown = QString::fromUtf8(onError ? r.err : r.out).simplified();

        QStringList english;
        for (const QString& entry : texts)
            english.append(expected(entry, dir.path()).simplified());
        const CCatalogues catalogues(lang, which == u"info" ? QStringLiteral("brv_surfaceinfo") : QStringLiteral("brv_surfacedb"));
        QCOMPARE(catalogues.loaded(), lang != u"C");
        int translated = 0;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString text = expected(texts[i], dir.path()).simplified();
            QVERIFY2(shown.contains(text), qPrintable(QStringLiteral("%1 lacks \"%2\":\n%3").arg(lang, text, shown)));
            translated += text != english[i] ? 1 : 0;
        }
        // Where a catalogue exists, the run is not English by accident.
        if (lang == u"C")
            QCOMPARE(translated, 0);
        else
            QVERIFY2(translated > 0, qPrintable(shown));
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
        QVERIFY2(QString::fromUtf8(r.out + r.err).contains(text), r.out.constData());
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
            const QString out = dir.filePath(lang.left(1) + file);
            QStringList args = arguments;
            args.replaceInStrings(QStringLiteral("$DB"), db).replaceInStrings(QStringLiteral("$TRACK"), track);
            const run_t r = runTool(tool(QStringLiteral("info")), args.replaceInStrings(QStringLiteral("$OUT"), out), lang);
            QVERIFY2(r.status == 0, r.err.constData());
            QFile written(out);
            outputs[i++] = file.isEmpty() ? r.out : (written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray());
        }
        QVERIFY(!outputs[0].isEmpty());
        QCOMPARE(outputs[1], outputs[0]);
        // English names are what is compared, not two translations alike.
        QVERIFY(outputs[0].contains("paved"));
    }
};

QTEST_GUILESS_MAIN(TestToolLanguages)
#include "tst_toollanguages.moc"
