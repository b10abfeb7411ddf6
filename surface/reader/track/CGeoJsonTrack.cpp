/*
 * Turns GeoJSON text into the lines and name of a track, or into one error message with a line, a
 * column and a path. parse counts the positions in the raw text, lets QJsonDocument parse it, then
 * has geojson_t walk the result. The walker's readers call one another, extend a path of steps on
 * the way down and return false at the first fault, which ends the whole walk. Only then does
 * CJsonLocator replay that path over the text to find the offset to report. The track's lines and
 * name are set only after a complete walk.
 */
#include "CGeoJsonTrack.h"

#include "CTrackFile.h"
#include "CTrackTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

struct position_t
{
    qint64 line = 1;
    qint64 column = 1;
};

position_t positionOf(const QByteArray& data, qsizetype offset)
{
    position_t position;
    CTrackFormat::textPosition(data, offset, position.line, position.column);
    return position;
}

// The positions of a text, counted before QJsonDocument takes memory for
// each: arrays of numbers alone, without strings, objects or arrays in them.
// Gives the offset of the first position beyond the limit, or -1.
qsizetype positionBeyondLimit(QByteArrayView text)
{
    // This runs before the text is known to be valid JSON, so it follows nothing but quotes and
    // brackets. It counts positions of every geometry type, including those the walker later
    // ignores.
    qint64 positions = 0;
    bool inString = false, numbersOnly = false;
    qsizetype opened = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is jumped over, so an escaped quote does not end the
            // string and brackets in strings are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            numbersOnly = false;
        } else if (c == '[') {
            numbersOnly = true;
            opened = i;
        } else if (c == '{') {
            numbersOnly = false;
        } else if (c == ']') {
            // Only the innermost arrays count: in [[1,2],[3,4]] the two inner brackets close with
            // numbersOnly set, giving 2, and the outer one closes with it cleared. Exactly
            // kMaxPoints positions still pass.
            if (numbersOnly && ++positions > CTrackFormat::kMaxPoints)
                return opened;
            numbersOnly = false;
        }
    }
    return -1;
}

// One step into a JSON document: a member's key or an element's index.
struct step_t
{
    // Used only while index is negative; an index of 0 or more makes the step an array element.
    QString key;
    qsizetype index = -1;
};
using path_t = QList<step_t>;

// The path is taken by value, so the caller's own path stays as it was and can be extended again
// for the next sibling.
path_t operator+(path_t path, const step_t& step)
{
    path.append(step);
    return path;
}

// Keys are joined by dots and indices, counted from 0, follow in brackets, as in
// features[3].geometry.coordinates[12].
QString pathText(const path_t& path)
{
    QString text;
    for (const step_t& step : path) {
        if (step.index >= 0)
            text += QStringLiteral("[%1]").arg(step.index);
        else
            text += (text.isEmpty() ? QString() : QStringLiteral(".")) + step.key;
    }
    return text.isEmpty() ? CTrackFile::tr("the top level") : text;
}

// QJsonDocument keeps no positions: a fault found in the parsed document is
// traced back to its place in the text, which is known to be valid JSON, by
// walking the text along the path to the faulty value.
class CJsonLocator
{
public:
    // Only a reference is kept, so the text must outlive the locator.
    explicit CJsonLocator(const QByteArray& text)
        : data(text)
    {}

    qsizetype offsetOf(const path_t& path)
    {
        pos = 0;
        skipSpace();
        // A step that cannot be entered ends the walk at the deepest value reached. For a Feature
        // without a "geometry" member, that is the Feature's own opening brace.
        for (const step_t& step : path) {
            if (!enter(step))
                break;
        }
        return pos;
    }

private:
    // Past the end this gives a null character, which matches no bracket, quote or comma, so
    // callers can test it without a range check of their own.
    char at() const { return pos < data.size() ? data[pos] : '\0'; }

    void skipSpace()
    {
        while (pos < data.size() && (at() == ' ' || at() == '\t' || at() == '\r' || at() == '\n'))
            ++pos;
    }

    void skipString()
    {
        for (++pos; pos < data.size() && at() != '"'; ++pos) {
            if (at() == '\\')
                ++pos;
        }
        ++pos;
    }

    // Moves from the first byte of a value to the byte after it. A number or literal ends at a
    // comma, white space or closing bracket; an object or array ends where the depth returns to 0.
    void skipValue()
    {
        if (at() == '"') {
            skipString();
            return;
        }
        int depth = 0;
        for (; pos < data.size(); ++pos) {
            const char c = at();
            if (c == '"') {
                skipString();
                // skipString already stands after the closing quote; stepping back makes up for
                // the loop's own increment, which would otherwise miss a bracket right there.
                --pos;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // This bracket closes the container around a number or literal. It is left unread
                // because enter looks for it to end its loop.
                if (depth == 0)
                    return;
                if (--depth == 0) {
                    ++pos;
                    return;
                }
            } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
                return;
            }
        }
    }

    // Moves to the value the step names; false, staying at the container,
    // when it is not there.
    bool enter(const step_t& step)
    {
        const qsizetype container = pos;
        const char open = at();
        // An index needs an array and a key needs an object. The second half catches a key step on
        // a plain value, which the first half lets through.
        if ((step.index >= 0) != (open == '[') || (open != '[' && open != '{')) {
            return false;
        }
        ++pos;
        for (qsizetype i = 0;; ++i) {
            skipSpace();
            if (at() == ']' || at() == '}' || pos >= data.size())
                break;
            // A key step has index -1, which no i equals, so in an object only the key comparison
            // below can match.
            bool match = i == step.index;
            if (open == '{') {
                const qsizetype keyStart = pos;
                skipString();
                const QJsonDocument key = QJsonDocument::fromJson('[' + data.mid(keyStart, pos - keyStart) + ']');
                match = key.array().first().toString() == step.key;
                skipSpace();
                ++pos; // the colon
                skipSpace();
            }
            if (match)
                return true;
            skipValue();
            skipSpace();
            if (at() == ',')
                ++pos;
        }
        pos = container;
        return false;
    }

    const QByteArray& data;
    qsizetype pos = 0;
};

// togeojson writes "coordTimes", others "times", newer togeojson
// "coordinateProperties": {"times": ...}.
QJsonValue timesOf(const QJsonObject& properties)
{
    // A member that is present but not an array is passed over for the next one. The final
    // fallback may be undefined or of another type; readLine turns that into an empty array,
    // meaning no times.
    for (const char* key : {"coordTimes", "times"}) {
        const QJsonValue times = properties.value(QLatin1String(key));
        if (times.isArray())
            return times;
    }
    return properties.value(QLatin1String("coordinateProperties")).toObject().value(QLatin1String("times"));
}

// Walks a parsed GeoJSON document and collects its lines; the first fault
// stops it with the path to the faulty value.
struct geojson_t
{
    QList<CSurfaceProfile::polyline_t> lines;
    QString name;
    path_t faultPath;
    QString fault;
    // The times of the points of the feature being read, as GIS tools write
    // them beside its geometry: one array of texts per line.
    QJsonValue featureTimes;

    // The result is false in every case, so a reader can record a fault and leave in one
    // statement.
    bool fail(const path_t& path, const QString& message)
    {
        faultPath = path;
        fault = message;
        return false;
    }

    bool readObject(const QJsonValue& value, const path_t& path);
    bool readFeature(const QJsonObject& object, const path_t& path);
    bool readLine(const QJsonValue& coordinates, const path_t& path, const QJsonValue& times);
    bool readLines(const QJsonObject& object, const path_t& path);
    bool readArray(const QJsonObject& object, const QString& key, const path_t& path,
                   bool (geojson_t::*read)(const QJsonValue&, const path_t&));
};

bool geojson_t::readObject(const QJsonValue& value, const path_t& path)
{
    if (!value.isObject())
        return fail(path, CTrackFile::tr("not a GeoJSON object"));
    const QJsonObject object = value.toObject();
    const QString type = object.value(QLatin1String("type")).toString();
    // Collections come back here for each element, so they may be nested, and a path grows by a
    // key and an index per level.
    if (type == QLatin1String("FeatureCollection"))
        return readArray(object, QStringLiteral("features"), path, &geojson_t::readObject);
    if (type == QLatin1String("Feature"))
        return readFeature(object, path);
    if (type == QLatin1String("GeometryCollection"))
        return readArray(object, QStringLiteral("geometries"), path, &geojson_t::readObject);
    if (type == QLatin1String("LineString"))
        return readLine(object.value(QLatin1String("coordinates")), path + step_t{QStringLiteral("coordinates")}, featureTimes);
    if (type == QLatin1String("MultiLineString"))
        return readLines(object, path);
    static const QStringList others{QStringLiteral("Point"), QStringLiteral("MultiPoint"), QStringLiteral("Polygon"),
                                    QStringLiteral("MultiPolygon")};
    // Known types without lines count as read, so a file may mix them with tracks; only a missing
    // or unknown type is a fault.
    if (others.contains(type))
        return true;
    return fail(path, type.isEmpty() ? CTrackFile::tr("not GeoJSON: an object without a \"type\"")
                                     : CTrackFile::tr("not GeoJSON: unknown type \"%1\"").arg(type));
}

bool geojson_t::readFeature(const QJsonObject& object, const path_t& path)
{
    const QJsonValue properties = object.value(QLatin1String("properties"));
    // The first feature with a non-empty name gives the track its name, even if that feature has
    // no geometry.
    if (name.isEmpty() && properties.isObject())
        name = properties.toObject().value(QLatin1String("name")).toString();
    const QJsonValue geometry = object.value(QLatin1String("geometry"));
    // Null is a legal geometry and is skipped. An absent member is undefined, not null, so it goes
    // on to readObject and fails there.
    if (geometry.isNull())
        return true;
    featureTimes = timesOf(properties.toObject());
    const bool read = readObject(geometry, path + step_t{QStringLiteral("geometry")});
    // Cleared so that these times cannot reach a geometry outside this feature.
    featureTimes = QJsonValue();
    return read;
}

// The lines of a MultiLineString, each with its own array of times.
bool geojson_t::readLines(const QJsonObject& object, const path_t& path)
{
    const QJsonValue value = object.value(QLatin1String("coordinates"));
    const path_t here = path + step_t{QStringLiteral("coordinates")};
    // An absent member has no place in the text, so the fault is put on the object that lacks it;
    // a value of the wrong type is reported itself.
    if (!value.isArray())
        return fail(value.isUndefined() ? path : here, CTrackFile::tr("\"%1\" must be an array").arg(QStringLiteral("coordinates")));
    const QJsonArray array = value.toArray();
    const QJsonArray times = featureTimes.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Two lines need an outer array of exactly two entries; with five, neither line gets
        // times. A flat list of two texts passes this test, but readLine finds no array in either
        // entry and drops them.
        if (!readLine(array[i], here + step_t{QString(), i}, times.size() == array.size() ? times[i] : QJsonValue()))
            return false;
    }
    return true;
}

bool geojson_t::readArray(const QJsonObject& object, const QString& key, const path_t& path,
                          bool (geojson_t::*read)(const QJsonValue&, const path_t&))
{
    const QJsonValue value = object.value(key);
    const path_t here = path + step_t{key};
    if (!value.isArray())
        return fail(value.isUndefined() ? path : here, CTrackFile::tr("\"%1\" must be an array").arg(key));
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!(this->*read)(array[i], here + step_t{QString(), i}))
            return false;
    }
    return true;
}

bool geojson_t::readLine(const QJsonValue& coordinates, const path_t& path, const QJsonValue& times)
{
    if (!coordinates.isArray())
        return fail(path, CTrackFile::tr("the coordinates of a line must be an array of positions"));
    const QJsonArray positions = coordinates.toArray();
    // Times that do not pair with the positions one by one belong to no
    // point.
    const QJsonArray pointTimes = times.toArray().size() == positions.size() ? times.toArray() : QJsonArray();
    CSurfaceProfile::polyline_t line;
    line.reserve(positions.size());
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const path_t here = path + step_t{QString(), i};
        const QJsonArray position = positions[i].toArray();
        if (!positions[i].isArray() || position.size() < 2 || !position[0].isDouble() || !position[1].isDouble())
            return fail(here, CTrackFile::tr("a position must be [longitude, latitude]"));
        // GeoJSON puts longitude first while point_t takes latitude first, so [8.5, 47.3] becomes
        // {47.3, 8.5}.
        const double lon = position[0].toDouble(), lat = position[1].toDouble();
        if (!CSurfaceProfile::point_t{lat, lon}.isValid())
            return fail(here,
                        CTrackFile::tr("a point at longitude %1, latitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180")
                            .arg(lon)
                            .arg(lat));
        CSurfaceProfile::point_t point{lat, lon};
        // A third value that is not a number is no fault; the point keeps its default elevation.
        if (position.size() >= 3 && position[2].isDouble())
            point.elevation = position[2].toDouble();
        // When not empty, pointTimes is as long as positions, so the index is in range.
        if (!pointTimes.isEmpty())
            point.time = CTrackTime::parse(pointTimes[i].toString());
        line.append(point);
    }
    // A line without positions is accepted but not kept, so a file holding only such lines ends in
    // parse's message about missing lines.
    if (!line.isEmpty())
        lines.append(line);
    return true;
}

} // namespace

bool CGeoJsonTrack::recognise(const QByteArray& data)
{
    // Editors on some systems start UTF-8 text with a byte order mark.
    const qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (char c : QByteArrayView(data).sliced(start)) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return c == '{' || c == '[';
    }
    return false;
}

bool CGeoJsonTrack::parse(const QString& path, const QByteArray& data, CTrackFormat::track_t& track)
{
    // The count has to come before fromJson, since its purpose is to refuse a huge file before
    // memory is taken for it.
    const qsizetype beyond = positionBeyondLimit(data);
    if (beyond >= 0) {
        const position_t at = positionOf(data, beyond);
        track.error = CTrackFormat::textError(path, at.line, at.column, CTrackFormat::tooManyPoints());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const position_t at = positionOf(data, parseError.offset);
        track.error = CTrackFormat::textError(path, at.line, at.column, parseError.errorString());
        return false;
    }
    geojson_t walker;
    // An array at the top is passed on too, so that readObject refuses it with a message of its
    // own.
    const QJsonValue top = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    if (!walker.readObject(top, path_t()) || walker.lines.isEmpty()) {
        // The conditional yields a temporary path_t in either case, and binding it to the const
        // reference keeps it alive to the end of the block. Without a recorded fault the path is
        // empty and stands for the top level.
        const path_t& faultPath = walker.fault.isEmpty() ? path_t() : walker.faultPath;
        const position_t at = positionOf(data, CJsonLocator(data).offsetOf(faultPath));
        const QString message = walker.fault.isEmpty() ? CTrackFile::tr("no LineString or MultiLineString with points") : walker.fault;
        track.error = CTrackFile::tr("%1:%2:%3: %4 (%5)").arg(path).arg(at.line).arg(at.column).arg(message, pathText(faultPath));
        return false;
    }
    track.lines = walker.lines;
    track.name = walker.name;
    return true;
}
