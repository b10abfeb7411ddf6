#include "CTrackFormat.h"

#include "CGeoJsonTrack.h"
#include "CGpxTrack.h"

const QList<CTrackFormat::format_t>& CTrackFormat::formats()
{
    static const QList<format_t> table{
        {"GeoJSON", CGeoJsonTrack::recognise, CGeoJsonTrack::parse},
        {"GPX", CGpxTrack::recognise, CGpxTrack::parse},
    };
    return table;
}

const CTrackFormat::format_t& CTrackFormat::formatOf(const QByteArray& data, const QString& path)
{
    for (const format_t& format : formats()) {
        if (format.recognise(data, path))
            return format;
    }
    return formats().last();
}
