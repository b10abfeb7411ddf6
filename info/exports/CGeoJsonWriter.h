#ifndef CGEOJSONWRITER_H
#define CGEOJSONWRITER_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

// The GeoJSON that brv_surfaceinfo writes (RFC 7946: WGS 84, longitude
// before latitude): a FeatureCollection of features, or a GeoJSON text
// sequence (RFC 8142) of them, each an RS byte, the feature and a line feed.
// The text is gathered in a buffer and written in large blocks, so that a
// file of any size streams out.
//
// A feature is written in three parts, so that each writer puts in its own
// coordinates and properties: beginFeature opens it up to the coordinates of
// its geometry, beginProperties up to its first property, and endFeature
// closes it.
class CGeoJsonWriter
{
public:
    CGeoJsonWriter(QIODevice& device, bool sequence);

    // The buffer to append the coordinates to.
    QByteArray& beginFeature(qint64 id, const char* geometryType);
    // The buffer to append the properties to, the first without a comma.
    QByteArray& beginProperties();
    // False once a write has failed; every write after it fails too.
    bool endFeature();
    // Ends the text and writes the rest; false when any write failed, with
    // the device's error.
    bool finish();

    qint64 featureCount() const { return features; }

    // A JSON string; null for an empty one, which stands for no value.
    static void appendString(QByteArray& out, const QString& value);
    // Degrees from an integer in units of 1e-7 degree, exact to the last
    // digit and without trailing zeros, so that no rounding of a double
    // creeps into the file.
    static void appendE7(QByteArray& out, qint32 value);
    // [longitude,latitude] from units of 1e-7 degree.
    static void appendPosition(QByteArray& out, qint32 lat, qint32 lon);

private:
    bool flush();

    QIODevice& device;
    bool sequence;
    QByteArray buffer;
    qint64 features = 0;
    bool written = true;
};

#endif // CGEOJSONWRITER_H
