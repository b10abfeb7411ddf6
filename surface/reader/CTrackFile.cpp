#include "CTrackFile.h"

#include "track/CTrackFormat.h"

#include <QFile>
#include <QFileInfo>

bool CTrackFile::read(const QString& path)
{
    lines.clear();
    trackName.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = tr("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = tr("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return parse(path, data);
}

bool CTrackFile::parse(const QString& path, const QByteArray& data)
{
    lines.clear();
    trackName.clear();
    error.clear();
    CTrackFormat::track_t track;
    if (!CTrackFormat::formatOf(data, path).parse(path, data, track)) {
        error = track.error;
        return false;
    }
    lines = track.lines;
    trackName = track.name.isEmpty() ? QFileInfo(path).completeBaseName() : track.name;
    return true;
}

QStringList CTrackFile::formatNames()
{
    QStringList names;
    for (const CTrackFormat::format_t& format : CTrackFormat::formats())
        names.append(QString::fromLatin1(format.name));
    return names;
}

qint64 CTrackFile::pointCount() const
{
    qint64 count = 0;
    for (const CSurfaceProfile::polyline_t& line : lines)
        count += line.size();
    return count;
}
