/*
 * Builds GeoJSON text in a memory buffer and hands it to the device in blocks of about a mebibyte.
 * For each feature the caller runs beginFeature, beginProperties and endFeature in that order,
 * appending the coordinates and then the properties to the returned buffer in between. finish
 * comes last, since it closes the collection and writes what is still buffered.
 */
#include "CGeoJsonWriter.h"

#include <QIODevice>

#include <cstdlib>

namespace {

// Write the buffer out at about this many bytes.
constexpr qsizetype kBufferBytes = 1 << 20;

} // namespace

CGeoJsonWriter::CGeoJsonWriter(QIODevice& device, bool sequence)
    : device(device)
    , sequence(sequence)
{
    if (!sequence)
        buffer = "{\"type\":\"FeatureCollection\",\"features\":[\n";
}

QByteArray& CGeoJsonWriter::beginFeature(qint64 id, const char* geometryType)
{
    // The comma goes ahead of a feature, as only then is it known that another one follows.
    if (sequence)
        buffer += '\x1e';
    else if (features > 0)
        buffer += ",\n";
    buffer += "{\"type\":\"Feature\",\"id\":" + QByteArray::number(id) + ",\"geometry\":{\"type\":\"" + geometryType
              + "\",\"coordinates\":";
    return buffer;
}

QByteArray& CGeoJsonWriter::beginProperties()
{
    buffer += "},\"properties\":{";
    return buffer;
}

bool CGeoJsonWriter::endFeature()
{
    buffer += "}}";
    if (sequence)
        buffer += '\n';
    ++features;
    return buffer.size() < kBufferBytes || flush();
}

bool CGeoJsonWriter::finish()
{
    if (!sequence)
        buffer += "\n]}\n";
    return flush();
}

bool CGeoJsonWriter::flush()
{
    // After one failed or short write the device is not touched again, yet the buffer is still
    // emptied, so it cannot pile up.
    written = written && device.write(buffer) == buffer.size();
    buffer.clear();
    return written;
}

void CGeoJsonWriter::appendString(QByteArray& out, const QString& value)
{
    if (value.isEmpty()) {
        out += "null";
        return;
    }
    out += '"';
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (uchar(c) < 0x20)
                out += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

void CGeoJsonWriter::appendE7(QByteArray& out, qint32 value)
{
    const qint64 v = value;
    // The sign is written apart: the whole part of -5000000 is 0 and would lose it, where the
    // result must be -0.5.
    if (v < 0)
        out += '-';
    const qint64 magnitude = std::llabs(v);
    out += QByteArray::number(magnitude / 10000000);
    qint64 fraction = magnitude % 10000000;
    if (fraction == 0)
        return;
    // Padding keeps the place value: 10000500 leaves the fraction 500, padded to 0000500 and
    // trimmed to 00005, which gives 1.00005.
    QByteArray digits = QByteArray::number(fraction).rightJustified(7, '0');
    while (digits.endsWith('0'))
        digits.chop(1);
    out += '.';
    out += digits;
}

void CGeoJsonWriter::appendPosition(QByteArray& out, qint32 lat, qint32 lon)
{
    out += '[';
    appendE7(out, lon);
    out += ',';
    appendE7(out, lat);
    out += ']';
}
