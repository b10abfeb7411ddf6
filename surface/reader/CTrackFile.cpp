#include "CTrackFile.h"

#include "track/CGzipInflater.h"
#include "track/CTrackFormat.h"
#include "track/CXmlLimits.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr qint64 kReadPieceBytes = 16 << 20;

// An XML file with a text beyond the limit (a name of a gigabyte) stops
// being read there, before it is held. As the file is read, it hops from
// '<' to '<': a text, name or attribute value can pass the limit only where
// two lie further apart, and from the first such gap on the bytes are
// checked in full after each piece. The format is the one the first piece
// shows; the parse checks the whole file again, so whatever this finds
// first the parse finds too, and it finds what is left.
class CReadLimits
{
public:
    bool check(const QString& path, const QByteArray& data, QString& error)
    {
        if (!decided) {
            decided = true;
            const CTrackFormat::format_t* claimed = CTrackFormat::claimedBy(data);
            if (claimed && claimed->unboundedTexts)
                limits.emplace(*claimed->unboundedTexts);
        }
        if (!limits || !longGap(data))
            return true;
        qsizetype offset = 0;
        QString fault;
        if (limits->scan(data, false, offset, fault))
            return true;
        qint64 line = 0, column = 0;
        CTrackFormat::textPosition(data, offset, line, column);
        error = CTrackFormat::textError(path, line, column, fault);
        return false;
    }

private:
    // Each step looks at the bytes after the last '<' that fit in the
    // limit, backwards, and goes on from the last '<' among them: a pass at
    // the speed of memrchr, not a call per tag.
    bool longGap(const QByteArray& data)
    {
        while (!gapSeen) {
            const qsizetype from = lastLess + 1, window = std::min<qsizetype>(CTrackFormat::kMaxTextBytes, data.size() - from);
            const void* found = window > 0 ? ::memrchr(data.constData() + from, '<', window) : nullptr;
            if (!found) {
                gapSeen = window == CTrackFormat::kMaxTextBytes && data.size() > from + window;
                break;
            }
            lastLess = static_cast<const char*>(found) - data.constData();
        }
        return gapSeen;
    }

    bool decided = false;
    std::optional<CXmlLimits> limits;
    qsizetype lastLess = -1; // the last '<' the hops reached
    bool gapSeen = false;
};

} // namespace

bool CTrackFile::read(const QString& path)
{
    clear();
    try {
        QByteArray data;
        return readFile(path, data) && parse(path, data);
    } catch (const std::bad_alloc&) {
        return failOutOfMemory(path);
    }
}

// A pipe would block the first read, a device or a folder give no track:
// only a regular file is read, no further than the size it had when it was
// opened, and opening does not wait for the writer of a pipe.
bool CTrackFile::readFile(const QString& path, QByteArray& data)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = tr("cannot read %1: %2").arg(path, qt_error_string(errno));
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = tr("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = tr("cannot read %1: not a regular file").arg(path);
        return false;
    }
    if (status.st_size > kMaxBytes) {
        error = tr("cannot read %1: %2 bytes, more than the %3 a track file may hold").arg(path).arg(status.st_size).arg(kMaxBytes);
        return false;
    }
    data.resize(status.st_size);
    CReadLimits limits;
    qint64 got = 0;
    while (got < data.size()) {
        const qint64 piece = file.read(data.data() + got, std::min<qint64>(kReadPieceBytes, data.size() - got));
        if (piece < 0) {
            error = tr("cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        if (piece == 0)
            break;
        got += piece;
        if (!limits.check(path, QByteArray::fromRawData(data.constData(), got), error))
            return false;
    }
    data.truncate(got);
    return true;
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
