/*
 * Formats a computed profile in three ways: a table for people, one JSON object and CSV. Lengths,
 * stretches, breaks and samples are read from the profile, and the output methods are const, so
 * they can be called in any order and more than once. The table takes translated names, while JSON
 * and CSV take the keys, so scripts see the same words in any language. The options must be those
 * the profile was computed with, since the lookup, step and radius printed beside its results come
 * from them.
 */
#include "CSurfaceTrackReport.h"

#include "CEchoedText.h"
#include "CSurfaceSummary.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

namespace {

// The name of samples without an answer in the machine outputs.
const QString kNoData = QStringLiteral("no data");

QString km(double metres)
{
    return CSurfaceSummary::kmText(metres);
}

QString number(double value)
{
    return CSurfaceSummary::numberText(value);
}

// Metres to a tenth, as far as a profile is meaningful.
double rounded(double metres)
{
    // 1234.56 becomes 12345.6, then 12346, then 1234.6.
    return std::round(metres * 10.0) / 10.0;
}

QString stretchClass(const CSurfaceProfile::stretch_t& stretch)
{
    return stretch.found ? CSurface::classKey(stretch.surfaceClass) : kNoData;
}

// The same in the user's language, for the table.
QString stretchName(const CSurfaceProfile::stretch_t& stretch)
{
    return stretch.found ? CSurface::className(stretch.surfaceClass) : CSurfaceTrackReport::tr("no data");
}

// Rows of one part of the table: a name, length and share per value with
// length, then "no data" and the total.
template <typename E>
QList<QStringList> lengthRows(const QString& heading, const QMap<E, double>& lengths, QString (*name)(E), const CSurfaceProfile& profile)
{
    // Shares are taken of the profile's whole length, not of the length that has data.
    const double total = profile.length();
    const auto share = [total](double metres) { return CSurfaceSummary::shareText(metres, total); };
    QList<QStringList> rows{{heading, CSurfaceTrackReport::tr("length (km)"), CSurfaceTrackReport::tr("share")}};
    // A QMap is walked in the order of its keys, so the rows follow the enum's values and not the
    // lengths.
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
        rows.append({name(it.key()), km(it.value()), share(it.value())});
    // This row stands even when its length is 0, while lengthObject leaves the entry out then.
    rows.append({CSurfaceTrackReport::tr("no data"), km(profile.noDataLength()), share(profile.noDataLength())});
    rows.append({CSurfaceTrackReport::tr("total"), km(total), share(total)});
    return rows;
}

// Columns padded to their widest cell, numbers aligned on the right.

template <typename E>
QJsonObject lengthObject(const QMap<E, double>& lengths, QString (*name)(E), double noData)
{
    QJsonObject object;
    // insert replaces an entry of the same name, so name has to give each value a text of its own,
    // and none may equal kNoData.
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
        object.insert(name(it.key()), rounded(it.value()));
    if (noData > 0.0)
        object.insert(kNoData, rounded(noData));
    return object;
}

QString csvField(const QString& text)
{
    // Only a field with a comma or a quote is put in quotes, and quotes within it are doubled: a"b
    // becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

double CSurfaceTrackReport::searchRadius(const CSurfaceProfile::options_t& options)
{
    // The matched lookup has a radius option of its own; the other lookups share radius.
    return options.lookup == CSurfaceProfile::eLookupMatched ? options.matchRadius : options.radius;
}

// The profile is kept by reference and must outlive the report; the file name and the options are
// copied.
CSurfaceTrackReport::CSurfaceTrackReport(const CSurfaceProfile& profile, const QString& trackFile,
                                         const CSurfaceProfile::options_t& options)
    : profile(profile)
    , trackFile(trackFile)
    , options(options)
{}

void CSurfaceTrackReport::printTable(QTextStream& out) const
{
    const QList<QStringList> head{
        {tr("track"), CEchoedText::of(trackFile)},
        {tr("length"), tr("%1 km").arg(km(profile.length()))},
        {tr("samples"), samplesText()},
    };
    // The values in one column, however long the labels are translated; at
    // least as far in as the English ones have always stood.
    qsizetype labelWidth = 8;
    // leftJustified pads but does not cut, so the width must reach the longest label or the values
    // would not line up.
    for (const QStringList& row : head)
        labelWidth = qMax(labelWidth, row[0].size());
    // The label of the breaks counts only when there are some, as printBreaks then writes them
    // into the same column.
    if (!profile.breaks().isEmpty())
        labelWidth = qMax(labelWidth, tr("break").size());
    for (const QStringList& row : head)
        out << row[0].leftJustified(labelWidth) << "  " << row[1] << '\n';
    printBreaks(out, labelWidth);
    out << '\n';
    CSurfaceSummary::printTable(out, lengthRows(tr("surface class"), profile.classLengths(), &CSurface::className, profile));
    out << '\n';
    CSurfaceSummary::printTable(out, lengthRows(tr("way type"), profile.wayTypeLengths(), &CSurface::wayTypeName, profile));
    out << '\n';
    CSurfaceSummary::printTable(out, lengthRows(tr("label"), profile.labelLengths(), &CSurface::labelName, profile));

    // From and to as the numbers they are, right-aligned; the class after
    // them, left-aligned.
    QList<QStringList> rows{{tr("from (km)"), tr("to (km)"), tr("not paved")}};
    qsizetype unlisted = 0;
    // A stretch without data is not skipped: it is listed among those that are not paved, under
    // the name "no data".
    for (const CSurfaceProfile::stretch_t& stretch : profile.stretches()) {
        if (stretch.found && stretch.surfaceClass == CSurface::eClassPaved)
            continue;
        // rows already holds its heading, so the limit is reached at the heading plus 20
        // stretches: of 25 stretches, 20 are listed and 5 counted.
        if (rows.size() > kMaxStretchRows)
            ++unlisted;
        else
            rows.append({km(stretch.from), km(stretch.to), stretchName(stretch)});
    }
    out << '\n';
    // With the heading alone no stretch passed the filter, so unlisted is 0 as well and nothing is
    // left to print.
    if (rows.size() == 1) {
        out << tr("not paved: none") << '\n';
        return;
    }
    // The heading is measured with the numbers, so a long translation widens its column. The last
    // column needs no width, as nothing follows it.
    qsizetype fromWidth = 0, toWidth = 0;
    for (const QStringList& row : rows) {
        fromWidth = qMax(fromWidth, row[0].size());
        toWidth = qMax(toWidth, row[1].size());
    }
    for (const QStringList& row : rows)
        out << row[0].rightJustified(fromWidth) << "  " << row[1].rightJustified(toWidth) << "  " << row[2] << '\n';
    if (unlisted > 0)
        out << tr("... and %1 more stretches that are not paved").arg(unlisted) << '\n';
}

QString CSurfaceTrackReport::samplesText() const
{
    const qsizetype count = profile.samples().size();
    // Travel mode and accuracy are told for a match alone, together with matchRadius. The cell
    // lookup and eLookupNone share the text after the switch.
    switch (options.lookup) {
    case CSurfaceProfile::eLookupMatched:
        return tr("%1, every %2 m at most; matched to the ways (travel: %3, GPS accuracy %4, radius %5 m)")
            .arg(number(count), number(options.step), travelText(), accuracyText(), number(options.matchRadius));
    case CSurfaceProfile::eLookupNearest:
        return tr("%1, every %2 m at most; the nearest way alone, within %3 m")
            .arg(number(count), number(options.step), number(options.radius));
    case CSurfaceProfile::eLookupCell:
    case CSurfaceProfile::eLookupNone: break;
    }
    return tr("%1, every %2 m at most; nearest way within %3 m").arg(number(count), number(options.step), number(options.radius));
}

QString CSurfaceTrackReport::travelText() const
{
    // People read the mode's name in their language; the machine outputs
    // keep its key.
    const QString name = CSurfaceProfile::travelName(profile.travelUsed());
    // A mode that was not estimated stands alone. An estimated one gets its reason: the median
    // speed, or the lack of times, which shows as a NaN speed.
    if (!profile.travelEstimated())
        return name;
    if (std::isnan(profile.medianSpeed()))
        return tr("%1, as the track has no times").arg(name);
    return tr("%1, from a median speed of %2 m/s").arg(name, CSurfaceSummary::decimalText(profile.medianSpeed(), 1));
}

QString CSurfaceTrackReport::accuracyText() const
{
    // An accuracy that was not estimated is shown by the general number format; an estimate is
    // given one decimal and marked as such.
    if (!profile.gpsAccuracyEstimated())
        return tr("%1 m").arg(number(profile.gpsAccuracyUsed()));
    return tr("%1 m, estimated from the track").arg(CSurfaceSummary::decimalText(profile.gpsAccuracyUsed(), 1));
}

// One line per break of the match: where, why, and what answered it.
void CSurfaceTrackReport::printBreaks(QTextStream& out, qsizetype labelWidth) const
{
    // Without breaks nothing is written, not even a label.
    for (const CSurfaceProfile::break_t& gap : profile.breaks()) {
        out << tr("break").leftJustified(labelWidth) << "  "
            << tr("%1 to %2 km: %3; answered by the nearest way within %4 m")
                   .arg(km(gap.from), km(gap.to), CSurfaceProfile::breakName(gap.reason), number(options.matchRadius))
            << '\n';
    }
}

void CSurfaceTrackReport::printJson(QTextStream& out) const
{
    // Every stretch goes in here, paved ones too and without the table's limit of rows.
    QJsonArray stretches;
    for (const CSurfaceProfile::stretch_t& stretch : profile.stretches()) {
        stretches.append(QJsonObject{{QStringLiteral("from"), rounded(stretch.from)},
                                     {QStringLiteral("to"), rounded(stretch.to)},
                                     {QStringLiteral("class"), stretchClass(stretch)}});
    }
    QJsonArray breaks;
    for (const CSurfaceProfile::break_t& gap : profile.breaks()) {
        breaks.append(QJsonObject{{QStringLiteral("from"), rounded(gap.from)},
                                  {QStringLiteral("to"), rounded(gap.to)},
                                  {QStringLiteral("reason"), CSurfaceProfile::breakKey(gap.reason)}});
    }
    // One length serves all three objects, since a sample without an answer lacks class, way type
    // and label alike.
    const double noData = profile.noDataLength();
    // The file name goes in unchanged, as QJsonDocument escapes it; the table passes it through
    // CEchoedText instead.
    QJsonObject object{
        {QStringLiteral("track"), trackFile},
        {QStringLiteral("step"), options.step},
        {QStringLiteral("lookup"), CSurfaceProfile::lookupKey(options.lookup)},
        {QStringLiteral("travel"), CSurfaceProfile::travelKey(profile.travelUsed())},
        {QStringLiteral("radius"), searchRadius(options)},
        {QStringLiteral("length"), rounded(profile.length())},
        {QStringLiteral("classes"), lengthObject(profile.classLengths(), &CSurface::classKey, noData)},
        {QStringLiteral("waytypes"), lengthObject(profile.wayTypeLengths(), &CSurface::wayTypeKey, noData)},
        {QStringLiteral("labels"), lengthObject(profile.labelLengths(), &CSurface::labelKey, noData)},
        {QStringLiteral("stretches"), stretches},
    };
    // What the match used, and whether it was found from the track; a
    // median speed only where the track has times.
    if (options.lookup == CSurfaceProfile::eLookupMatched) {
        object.insert(QStringLiteral("travelEstimated"), profile.travelEstimated());
        // Kept to two decimals: 4.5678 becomes 4.57.
        object.insert(QStringLiteral("gpsAccuracy"), std::round(profile.gpsAccuracyUsed() * 100.0) / 100.0);
        object.insert(QStringLiteral("gpsAccuracyEstimated"), profile.gpsAccuracyEstimated());
        // JSON has no NaN, so the key is left out when there is no speed.
        if (!std::isnan(profile.medianSpeed()))
            object.insert(QStringLiteral("medianSpeed"), std::round(profile.medianSpeed() * 100.0) / 100.0);
        // For a match the array is written even when empty, so no breaks and no match can be told
        // apart.
        object.insert(QStringLiteral("breaks"), breaks);
    }
    // The compact form has no line breaks of its own, so the object takes exactly one line.
    out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
}

QByteArray CSurfaceTrackReport::csv() const
{
    // These eight columns set the order in which each row below must append its fields.
    QString text = QStringLiteral("distance,lat,lon,lookup,label,class,waytype,way\n");
    for (const CSurfaceProfile::sample_t& sample : profile.samples()) {
        const bool found = sample.lookup != CSurfaceProfile::eLookupNone;
        text += QString::number(sample.distance, 'f', 1) + QLatin1Char(',') + QString::number(sample.position.lat, 'f', 7)
                + QLatin1Char(',') + QString::number(sample.position.lon, 'f', 7) + QLatin1Char(',') + CSurfaceProfile::lookupKey(sample.lookup);
        // Each of these fields brings its own leading comma, as the lookup key before them ends
        // without one.
        if (found) {
            for (const QString& name : {CSurface::labelKey(sample.info.label), CSurface::classKey(sample.info.surfaceClass),
                                        CSurface::wayTypeKey(sample.info.waytype)})
                text += QLatin1Char(',') + csvField(name);
            text += QLatin1Char(',') + QString::number(sample.way);
        } else {
            // Four commas leave label, class, waytype and way empty, so the row still has eight
            // fields.
            text += QStringLiteral(",,,,");
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}
