#include "CSurfaceInfo.h"

#include "CEchoedText.h"
#include "CInfoBatchJob.h"
#include "CInfoCheckJob.h"
#include "CInfoExportJob.h"
#include "CInfoOptionTable.h"
#include "CInfoPictureJob.h"
#include "CInfoPointJob.h"
#include "CInfoSource.h"
#include "CInfoSummaryJob.h"
#include "CInfoTrackLinesJob.h"
#include "COutputFiles.h"
#include "CSurfaceTrackRun.h"
#include "CToolCommandLine.h"
#include "CTrackFile.h"

#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <cstdio>

using SurfaceInfo::options_t;

namespace {

using option_e = CInfoOptionTable::option_e;

// What a run looks at: a track, a batch of tracks or the databases alone.
enum kind_e { eKindDatabases, eKindTrack, eKindTracks };

// The jobs a run can do, in the order they run: those of its kind only. Of
// these, the first job whose options are given runs; it runs alone or with
// the next ones that are given too. A row started by no option runs when no
// other does.
struct job_t
{
    CInfoOptionTable::optionSet_t starts;
    kind_e kind;
    bool alone;
    std::unique_ptr<CInfoJob> (*make)(const options_t& options);
};

template <typename Job>
std::unique_ptr<CInfoJob> makeJob(const options_t& options)
{
    return std::make_unique<Job>(options);
}

template <CInfoTrackLinesJob::format_e format>
std::unique_ptr<CInfoJob> makeLinesJob(const options_t& options)
{
    return std::make_unique<CInfoTrackLinesJob>(options, format);
}

const job_t kJobs[] = {
    {{option_e::eOptionTrack}, eKindTrack, false, makeJob<CSurfaceTrackRun>},
    {{option_e::eOptionGeojson, option_e::eOptionGeojsonSeq}, eKindTrack, false, makeLinesJob<CInfoTrackLinesJob::eFormatGeoJson>},
    {{option_e::eOptionGpx}, eKindTrack, false, makeLinesJob<CInfoTrackLinesJob::eFormatGpx>},
    {{option_e::eOptionTracks}, eKindTracks, true, makeJob<CInfoBatchJob>},
    {{option_e::eOptionCheck}, eKindDatabases, true, makeJob<CInfoCheckJob>},
    {{option_e::eOptionPoint}, eKindDatabases, true, makeJob<CInfoPointJob>},
    {{option_e::eOptionPng}, eKindDatabases, false, makeJob<CInfoPictureJob>},
    {{option_e::eOptionGeojson, option_e::eOptionGeojsonSeq}, eKindDatabases, false, makeJob<CInfoExportJob>},
    {{}, eKindDatabases, true, makeJob<CInfoSummaryJob>},
};

kind_e kindOf(const CInfoOptionTable::optionSet_t& given)
{
    if (given.contains(option_e::eOptionTracks))
        return eKindTracks;
    return given.contains(option_e::eOptionTrack) ? eKindTrack : eKindDatabases;
}

bool isNegativeNumber(const QString& argument)
{
    static const QRegularExpression number(QStringLiteral("^-(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    return number.match(argument).hasMatch();
}

// A southern latitude or a western longitude begins with a minus sign and
// would be taken for an option: positional arguments are moved behind "--",
// keeping their order, so that "DB -33.9 -70.6" works as it reads. The
// arguments after an option of a list, up to the next option, are each given
// to it as one more value.
QStringList protectNegativeNumbers(const QStringList& arguments, const QStringList& valueOptions, const QStringList& listOptions)
{
    QStringList options{arguments.value(0)};
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            positional += arguments.mid(i + 1);
            break;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-") || isNegativeNumber(argument)) {
            positional.append(argument);
            continue;
        }
        options.append(argument);
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        // Without its value the option stays last, for the parser to say so,
        // rather than taking the "--" put in below for one.
        if (valueOptions.contains(argument) && i + 1 == arguments.size())
            return QStringList{arguments.value(0)} + positional + options.mid(1);
        if (valueOptions.contains(argument))
            options.append(arguments[++i]);
        if (!listOptions.contains(name))
            continue;
        while (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-')))
            options << name << arguments[++i];
    }
    return options + QStringList{QStringLiteral("--")} + positional;
}

bool parseDouble(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// Any text that reads as a number, also one out of range, is a coordinate
// and never a database's name: a file named so is given with its folder.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

struct argumentNames_t
{
    QString database;
    QString lat;
    QString lon;
};

argumentNames_t argumentNames()
{
    return {CSurfaceInfo::tr("database", "an argument's name"), CSurfaceInfo::tr("lat", "an argument's name"),
            CSurfaceInfo::tr("lon", "an argument's name")};
}

QCommandLineOption commandLineOption(const CInfoOptionTable::row_t& row)
{
    QStringList names{QString::fromLatin1(row.longName)};
    if (row.shortName)
        names.prepend(QString::fromLatin1(row.shortName));
    QString help = QCoreApplication::translate("CSurfaceInfo", row.help);
    // The formats a track can be in are the reader's to name.
    if (row.option == CInfoOptionTable::eOptionTrack)
        help = help.arg(CTrackFile::formatNames().join(QStringLiteral(", ")));
    if (!row.valueName)
        return QCommandLineOption(names, help);
    return QCommandLineOption(names, help, QCoreApplication::translate("CSurfaceInfo", row.valueName));
}

} // namespace

CSurfaceInfo::CSurfaceInfo() = default;
CSurfaceInfo::~CSurfaceInfo() = default;

bool CSurfaceInfo::parse(const QStringList& arguments)
{
    parser.setApplicationDescription(tr("Show what a Brelvik surface database holds: a summary, the surface the reader finds at a point, "
                                        "a picture of its ways or a GeoJSON export."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The names are only shown, in the help's own language, and the usage
    // line after an error names them alike.
    const argumentNames_t names = argumentNames();
    parser.addPositionalArgument(names.database, tr("surface database (.surface.sqlite) or a folder of them; several are read as one"),
                                 names.database + QStringLiteral(" [") + names.database + QStringLiteral(" ...]"));
    parser.addPositionalArgument(names.lat, tr("latitude of a point to look up, in degrees"), u'[' + names.lat);
    parser.addPositionalArgument(names.lon, tr("longitude of that point, in degrees"), names.lon + u']');

    QList<QCommandLineOption> commandLine;
    QStringList valueOptions;
    QStringList listOptions;
    for (const CInfoOptionTable::row_t& row : CInfoOptionTable::rows()) {
        commandLine.append(commandLineOption(row));
        parser.addOption(commandLine.constLast());
        if (row.valueName) {
            for (const QString& name : commandLine.constLast().names())
                valueOptions.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        }
        if (row.list)
            listOptions.append(QStringLiteral("--") + QString::fromLatin1(row.longName));
    }
    const QStringList protectedArguments = protectNegativeNumbers(arguments, valueOptions, listOptions);
    if (!parser.parse(protectedArguments)) {
        error = CToolCommandLine::parseError(parser);
        argumentError = true;
        return false;
    }
    // Help and version are answered by the parser, which ends the process.
    parser.process(protectedArguments);

    if (!readPositional(parser.positionalArguments()))
        return false;

    CInfoOptionTable::optionSet_t given;
    CInfoOptionTable::values_t values;
    if (options.point)
        given.insert(option_e::eOptionPoint);
    for (const CInfoOptionTable::row_t& row : CInfoOptionTable::rows()) {
        const QCommandLineOption& option = commandLine[row.option];
        if (parser.isSet(option)) {
            given.insert(row.option);
            values[row.option] = parser.values(option);
        }
    }
    if (!CInfoOptionTable::read(given, values, options, error))
        return false;
    pickJobs(given);
    return checkOutputs();
}

// The databases come first; the first number begins the point, so that its
// two values are the last two arguments.
bool CSurfaceInfo::readPositional(const QStringList& positional)
{
    qsizetype first = 0;
    while (first < positional.size() && !isNumber(positional[first]))
        ++first;
    options.databases = positional.first(first);
    const QStringList point = positional.sliced(first);
    argumentError = true;
    if (options.databases.isEmpty()) {
        error = tr("no surface database given");
        return false;
    }
    if (point.size() == 1) {
        error = tr("a lone coordinate %1: give a latitude and a longitude").arg(CEchoedText::of(point[0]));
        return false;
    }
    if (point.size() > 2) {
        error =
            tr("%1 after the databases: give a latitude and a longitude, or nothing").arg(CEchoedText::of(point.join(QLatin1Char(' '))));
        return false;
    }
    argumentError = false;
    options.point = point.size() == 2;
    return !options.point || readPoint(point[0], point[1]);
}

bool CSurfaceInfo::readPoint(const QString& lat, const QString& lon)
{
    if (!parseDouble(lat, options.lat) || options.lat < -90.0 || options.lat > 90.0) {
        error = tr("invalid latitude %1: give degrees from -90 to 90").arg(CEchoedText::of(lat));
        return false;
    }
    if (!parseDouble(lon, options.lon) || options.lon < -180.0 || options.lon > 180.0) {
        error = tr("invalid longitude %1: give degrees from -180 to 180").arg(CEchoedText::of(lon));
        return false;
    }
    return true;
}

QString CSurfaceInfo::usage() const
{
    if (!argumentError)
        return QString();
    const argumentNames_t names = argumentNames();
    return CToolCommandLine::usage(QCoreApplication::applicationName(),
                                   QStringLiteral("%1 [%1 ...] [%2 %3]").arg(names.database, names.lat, names.lon));
}

void CSurfaceInfo::pickJobs(const CInfoOptionTable::optionSet_t& given)
{
    const kind_e kind = kindOf(given);
    for (const job_t& job : kJobs) {
        if (job.kind != kind)
            continue;
        const bool started = job.starts.isEmpty() ? jobs.empty() : given.meets(job.starts);
        if (!started)
            continue;
        jobs.push_back(job.make(options));
        if (job.alone)
            return;
    }
}

bool CSurfaceInfo::checkOutputs()
{
    QStringList outputs;
    for (const std::unique_ptr<CInfoJob>& job : jobs)
        outputs += job->outputs();
    if (!checkNotDatabases(outputs, options.databases))
        return false;
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        for (qsizetype j = i + 1; j < outputs.size(); ++j) {
            if (COutputFiles::sameFile(outputs[i], outputs[j])) {
                error = tr("%1 would be written twice").arg(CEchoedText::of(outputs[j]));
                return false;
            }
        }
    }
    return true;
}

bool CSurfaceInfo::checkNotDatabases(const QStringList& outputs, const QStringList& databases)
{
    for (const QString& output : outputs) {
        for (const QString& database : databases) {
            if (COutputFiles::sameFile(output, database)) {
                error = tr("%1 is the database itself").arg(CEchoedText::of(output));
                return false;
            }
        }
    }
    return true;
}

int CSurfaceInfo::run(const std::atomic<bool>* cancel)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool ok = runJobs(out, err, cancel);
    out.flush();
    if (!ok) {
        CToolCommandLine::printError(err, error);
        return 1;
    }
    // A job that went on past a failure has said so in its report.
    for (const std::unique_ptr<CInfoJob>& job : jobs) {
        if (!job->succeeded())
            return 1;
    }
    return 0;
}

bool CSurfaceInfo::runJobs(QTextStream& out, QTextStream& err, const std::atomic<bool>* cancel)
{
    // Whatever failed once the flag is raised failed for it; and it is looked
    // at between the steps, so that no step starts after it, the renames
    // least of all.
    const auto canceled = [&]() {
        if (!cancel || !cancel->load(std::memory_order_acquire))
            return false;
        error = tr("Canceled.");
        return true;
    };
    const auto failed = [&](const QString& message) {
        if (!canceled())
            error = message;
        return false;
    };
    CInfoSource source(options, cancel);
    // The databases of a folder are known once it is read.
    if (source.open() && source.count() > options.databases.size()) {
        QStringList outputs;
        QStringList files;
        for (const std::unique_ptr<CInfoJob>& job : jobs)
            outputs += job->outputs();
        for (int f = 0; f < source.count(); ++f)
            files.append(source.database(f).filePath());
        if (!checkNotDatabases(outputs, files))
            return false;
    }
    for (const std::unique_ptr<CInfoJob>& job : jobs) {
        if (!job->read(source))
            return failed(job->errorString());
    }
    // Every output is made under a temporary name and all of them are renamed
    // into place together, so an error in one leaves none behind. Each job
    // makes its files before any writes, and the error told is that of the
    // last file that could not be made.
    COutputFiles outputs;
    bool created = true;
    for (const std::unique_ptr<CInfoJob>& job : jobs)
        created = job->create(outputs) && created;
    if (!created)
        return failed(outputs.errorString());
    for (const std::unique_ptr<CInfoJob>& job : jobs) {
        if (canceled() || !job->write())
            return failed(job->errorString());
    }
    if (canceled() || !outputs.commit())
        return failed(outputs.errorString());
    // An answer that is empty because it lies outside the data says so
    // before the answers; the run still succeeds.
    for (const QString& warning : source.warnings())
        CToolCommandLine::printWarning(err, warning);
    for (const std::unique_ptr<CInfoJob>& job : jobs)
        job->report(out, err);
    return true;
}
