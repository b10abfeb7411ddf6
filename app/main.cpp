// brv_surfacedb: builds one surface database from an OSM extract, with a
// one-line progress display and a summary or error line on standard error.

#include "CCancelSignals.h"
#include "CEchoedText.h"
#include "CSurfaceDbBuilder.h"
#include "CToolCommandLine.h"
#include "CToolTranslations.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// quiet sits beside the builder's options because only runBuild() looks at it; the builder is not
// told.
struct arguments_t
{
    CSurfaceDbBuilder::options_t options;
    bool quiet = false;
};

enum parse_e { eParseRun, eParseUsage };

// The arguments' names, as the help and the usage line show them.
QString sourceName()
{
    // Looked up anew at each call, so it has to run after main() has installed the translations.
    return QCoreApplication::translate("brv_surfacedb", "source", "an argument's name");
}

QString targetName()
{
    return QCoreApplication::translate("brv_surfacedb", "target", "an argument's name");
}

// The positional arguments are added in the order that parseArguments() reads them by index and
// main() joins them for the usage line.
void setUpParser(QCommandLineParser& parser, const QCommandLineOption& nameOption, const QCommandLineOption& quietOption)
{
    // The suffix is joined on outside the translated strings, so changing the constant leaves
    // their lookup keys as they are.
    const QString suffix = QLatin1String(CSurfaceDbBuilder::fileSuffix);
    parser.setApplicationDescription(QCoreApplication::translate("brv_surfacedb", "Build a Brelvik surface database (<name>.") + suffix
                                     + QCoreApplication::translate("brv_surfacedb",
                                                                   ") from an OpenStreetMap extract. Put it in one of the paths set up in "
                                                                   "Brelvik's \"Create Surface Database\" tool."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The names are only shown, in the help's own language.
    parser.addPositionalArgument(sourceName(), QCoreApplication::translate("brv_surfacedb", "OSM extract (.osm.pbf)"), QString());
    parser.addPositionalArgument(targetName(),
                                 QCoreApplication::translate("brv_surfacedb", "database file to write, e.g. Belgium.") + suffix, QString());
    parser.addOption(nameOption);
    parser.addOption(quietOption);
}

// Fills the build options from a processed command line; touches no file.
parse_e parseArguments(const QCommandLineParser& parser, const QCommandLineOption& nameOption, const QCommandLineOption& quietOption,
                       arguments_t& arguments)
{
    const QStringList positional = parser.positionalArguments();
    // The parser accepts any number of positional arguments, so the count is checked here, before
    // at(0) and at(1) rely on it.
    if (positional.size() != 2) {
        return eParseUsage;
    }
    arguments.options.source = positional.at(0);
    arguments.options.target = positional.at(1);
    // Without the option the name is the file name up to its first dot: maps/Belgium.new.sqlite
    // gives Belgium. A name given on the command line is taken as it stands, even an empty one.
    arguments.options.name = parser.isSet(nameOption) ? parser.value(nameOption)
                                                      : QFileInfo(arguments.options.target).fileName().section(QLatin1Char('.'), 0, 0);
    arguments.quiet = parser.isSet(quietOption);
    return eParseRun;
}

// Returns the exit status of the process. Everything it prints goes to standard error, and quiet
// drops all but the error line.
int runBuild(const arguments_t& arguments)
{
    QTextStream err(stderr);
    // No percentage equals -1, so the first report is shown even at 0 %.
    int lastPercent = -1;
    const auto progress = [&](double fraction, const QString& message) {
        if (arguments.quiet) {
            return;
        }
        // Rounded to whole percents, 0.124 to 12 and 0.126 to 13, so that many small steps redraw
        // the line only when its number changes. A new message at an unchanged percentage waits
        // for the next one.
        const int percent = int(std::lround(fraction * 100.0));
        if (percent == lastPercent) {
            return;
        }
        lastPercent = percent;
        // The carriage return rewrites the same line, and the trailing spaces cover up to three
        // characters left over from a longer text. Without a line end the stream has to be flushed
        // for the line to show.
        err << '\r' << message << ' ' << percent << "%   ";
        err.flush();
    };

    CSurfaceDbBuilder builder(arguments.options);
    const bool built = builder.build(progress, CCancelSignals::install());
    if (!arguments.quiet) {
        // Ends the progress line, so that the error or the summary starts on a line of its own.
        err << '\n';
    }
    if (!built) {
        CToolCommandLine::printError(err, builder.error);
        return 1;
    }
    if (!arguments.quiet) {
        // All values go into one arg() call, which replaces the markers in a single pass: a target
        // path that contains %2 is not filled in again.
        err << QCoreApplication::translate("brv_surfacedb", "%1: %2 ways, %3 nodes, %4 chunks")
                   .arg(CEchoedText::of(arguments.options.target), QString::number(builder.waysWritten),
                        QString::number(builder.nodesWritten), QString::number(builder.chunksWritten))
            << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to exist before arguments() is asked for the command line further down.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brv_surfacedb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRV_VERSION));
    // Comes before the options and the parser are set up, since their texts are translated at the
    // moment they are built.
    CToolTranslations::install(QStringLiteral("brv_surfacedb"));

    const QCommandLineOption nameOption({QStringLiteral("n"), QStringLiteral("name")},
                                        QCoreApplication::translate("brv_surfacedb", "name of the region (default: from the target file)"),
                                        QStringLiteral("name"));
    const QCommandLineOption quietOption({QStringLiteral("q"), QStringLiteral("quiet")},
                                         QCoreApplication::translate("brv_surfacedb", "no progress output"));
    QCommandLineParser parser;
    setUpParser(parser, nameOption, quietOption);
    // parse() only reports a failure, whereas process() would print its own message and exit;
    // calling it first lets the error take this tool's form.
    if (!parser.parse(QCoreApplication::arguments())) {
        QTextStream err(stderr);
        CToolCommandLine::printError(err, CToolCommandLine::parseError(parser));
        err << CToolCommandLine::usage(QCoreApplication::applicationName(), sourceName() + u' ' + targetName()) << '\n';
        return 1;
    }
    // Help and version are answered by the parser, which ends the process.
    parser.process(app);

    arguments_t arguments;
    if (parseArguments(parser, nameOption, quietOption, arguments) == eParseUsage) {
        // Prints the full help and ends the process with status 1, so runBuild() is reached only
        // with both paths filled in.
        parser.showHelp(1);
    }
    return runBuild(arguments);
}
