#ifndef CTRACKFORMAT_H
#define CTRACKFORMAT_H

#include "CSurfaceProfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

class QXmlStreamReader;

// The track formats CTrackFile reads, one row each: its name, the test that
// claims a file by its content, the suffixes that claim a file whose
// content no format claims, and the parser. A new format is a new file with
// its parser plus a row of the table in CTrackFormat.cpp.
class CTrackFormat
{
public:
    // Limits that stop a hostile file before the work grows with it: no
    // profile takes more points, no name or description needs more bytes
    // (also of a comment or an attribute value), and no element of a track
    // format more attributes.
    static constexpr qint64 kMaxPoints = CSurfaceProfile::kMaxSamples;
    static constexpr qint64 kMaxTextBytes = 1 << 20;
    static constexpr int kMaxAttributes = 256;

    // What a parser gives: the lines with points, the first name the file
    // gives (empty when it gives none) and, for a refused file, the error,
    // which begins with the file's path.
    struct track_t
    {
        QList<CSurfaceProfile::polyline_t> lines;
        QString name;
        QString error;
        qint64 points = 0; // read so far, also of lines left out

        // Counts a point read; false once there are more than kMaxPoints.
        bool countPoint() { return ++points <= kMaxPoints; }
    };

    struct format_t
    {
        const char* name;
        bool (*recognise)(const QByteArray& data);
        QStringList suffixes; // lower case, without the dot
        bool (*parse)(const QString& path, const QByteArray& data, track_t& track);
        // Of an XML format, the local names of the elements whose texts are
        // points, not bounded by kMaxTextBytes (CXmlLimits); null for others.
        const QList<QByteArrayView>* unboundedTexts;
    };

    static const QList<format_t>& formats();
    // The format that claims the content, else null.
    static const format_t* claimedBy(const QByteArray& data);
    // The format that claims the content, else the one of the name's suffix,
    // else GPX, the first row.
    static const format_t& formatOf(const QByteArray& data, const QString& path);

    // The local name of the first element of an XML text, empty when the
    // text does not begin as XML in UTF-8 does.
    static QByteArrayView rootElement(const QByteArray& data);

    // The fault of a file with more than kMaxPoints points.
    static QString tooManyPoints();
    // A finite number written as QString::toDouble reads it, else NaN: an
    // elevation a point does without.
    static double number(QStringView text);

    // Line and column from 1 (in characters) of a byte offset into UTF-8.
    static void textPosition(QByteArrayView data, qsizetype offset, qint64& line, qint64& column);

    // The error at a place in a text file, line and column from 1.
    static QString textError(const QString& path, qint64 line, qint64 column, const QString& message);
    // The same where an XML reader stands.
    static QString xmlError(const QString& path, const QXmlStreamReader& xml, const QString& message);
    // The error at a byte offset into a binary file.
    static QString byteError(const QString& path, qint64 offset, const QString& message);
};

#endif // CTRACKFORMAT_H
