#include "CTrackFile.h"

#include "track/CGzipInflater.h"
#include "track/CTrackFormat.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

// The format is chosen by what a file holds, else by the suffix of its
// name, which for a compressed file is the one before ".gz".
bool parseTrack(const QString& path, const QByteArray& data, CTrackFormat::track_t& track)
{
    QByteArray text = data;
    QString name = path;
    if (CGzipInflater::recognise(data)) {
        if (!CGzipInflater::inflate(path, data, CTrackFile::kMaxBytes, text, track.error))
            return false;
        if (name.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive))
            name.chop(3);
    }
    if (!CTrackFormat::formatOf(text, name).parse(path, text, track))
        return false;
    if (track.name.isEmpty())
        track.name = QFileInfo(name).completeBaseName();
    return true;
}

} // namespace

bool CTrackFile::read(const QString& path)
{
    clear();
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
    clear();
    try {
        CTrackFormat::track_t track;
        if (!parseTrack(path, data, track)) {
            error = track.error;
            return false;
        }
        lines = std::move(track.lines);
        trackName = std::move(track.name);
        return true;
    } catch (const std::bad_alloc&) {
        return failOutOfMemory(path);
    }
}

bool CTrackFile::failOutOfMemory(const QString& path)
{
    clear();
    error = tr("%1: out of memory while reading the track").arg(path);
    return false;
}

void CTrackFile::clear()
{
    lines = QList<CSurfaceProfile::polyline_t>();
    trackName.clear();
    error.clear();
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
