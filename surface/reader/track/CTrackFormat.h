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
    // What a parser gives: the lines with points, the first name the file
    // gives (empty when it gives none) and, for a refused file, the error,
    // which begins with the file's path.
    struct track_t
    {
        QList<CSurfaceProfile::polyline_t> lines;
        QString name;
        QString error;
    };

    struct format_t
    {
        const char* name;
        bool (*recognise)(const QByteArray& data);
        QStringList suffixes; // lower case, without the dot
        bool (*parse)(const QString& path, const QByteArray& data, track_t& track);
    };

    static const QList<format_t>& formats();
    // The format that claims the content, else the one of the name's suffix,
    // else GPX, the first row.
    static const format_t& formatOf(const QByteArray& data, const QString& path);

    // The local name of the first element of an XML text, empty when the
    // text does not begin as XML in UTF-8 does.
    static QByteArrayView rootElement(const QByteArray& data);

    // The error at a place in a text file, line and column from 1.
    static QString textError(const QString& path, qint64 line, qint64 column, const QString& message);
    // The same where an XML reader stands.
    static QString xmlError(const QString& path, const QXmlStreamReader& xml, const QString& message);
    // The error at a byte offset into a binary file.
    static QString byteError(const QString& path, qint64 offset, const QString& message);
};

#endif // CTRACKFORMAT_H
