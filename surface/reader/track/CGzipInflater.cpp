#include "CGzipInflater.h"

#include "CTrackFile.h"
#include "CTrackFormat.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace {

constexpr int kGzipWindowBits = 15 + 16; // the largest window, gzip's wrapper only
constexpr qsizetype kScratchBytes = 256 * 1024; // what the counting pass inflates into at a time
// Track files compress 5 to 90 times (a device left standing still); a
// file that inflates far beyond that is a bomb, refused before it is held.
constexpr qint64 kMaxRatio = 250;
constexpr qint64 kAlwaysAllowedBytes = 1 << 20; // however small the compressed file

// One pass over every member of the file, into a buffer that is either the
// final text or scratch space written over again and again.
class CInflatePass
{
public:
    CInflatePass(const QString& path, const QByteArray& data)
        : path(path)
        , data(data)
        , bombLimit(std::max(kAlwaysAllowedBytes, kMaxRatio * data.size()))
    {
        // zlib fails to start only for want of memory.
        if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
            throw std::bad_alloc();
    }
    ~CInflatePass() { inflateEnd(&stream); }
    CInflatePass(const CInflatePass&) = delete;
    CInflatePass& operator=(const CInflatePass&) = delete;

    // Inflates into out, size bytes, from its start each time when scratch;
    // gives the bytes the file inflates to, or -1 with the error, also when
    // they would exceed limit.
    qint64 run(char* out, qint64 size, bool scratch, qint64 limit, QString& error)
    {
        qint64 inflated = 0;
        qsizetype consumed = 0;
        for (;;) {
            const qsizetype inChunk = std::min<qsizetype>(data.size() - consumed, std::numeric_limits<uInt>::max());
            const qint64 room = scratch ? size : size - inflated;
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + consumed));
            stream.avail_in = uInt(inChunk);
            stream.next_out = reinterpret_cast<Bytef*>(scratch ? out : out + inflated);
            stream.avail_out = uInt(std::min<qint64>(room, std::numeric_limits<uInt>::max()));
            const uInt outBefore = stream.avail_out;
            const int result = ::inflate(&stream, Z_NO_FLUSH);
            consumed += inChunk - qsizetype(stream.avail_in);
            inflated += outBefore - stream.avail_out;
            if (inflated > limit) {
                error = CTrackFile::tr("%1: more than %2 bytes once decompressed, the most a track file may hold").arg(path).arg(limit);
                return -1;
            }
            if (inflated > bombLimit) {
                error = CTrackFile::tr("%1: more than %2 times its size once decompressed, as only a decompression bomb inflates")
                            .arg(path)
                            .arg(kMaxRatio);
                return -1;
            }
            switch (result) {
            case Z_OK: break;
            case Z_STREAM_END:
                // Another member may follow, as when files were joined.
                if (consumed == data.size())
                    return inflated;
                if (!QByteArrayView(data).sliced(consumed).startsWith("\x1F\x8B"))
                    return fail(error, consumed, CTrackFile::tr("bytes after the compressed data"));
                inflateReset(&stream);
                break;
            case Z_MEM_ERROR: throw std::bad_alloc();
            case Z_BUF_ERROR:
                // No progress with room to write: the input is used up. The
                // filling pass has room for exactly what the counting pass
                // found, as inflating the same bytes gives the same text.
                return fail(error, consumed, CTrackFile::tr("the compressed data ends early"));
            default:
                return fail(error, consumed,
                            CTrackFile::tr("corrupt compressed data (%1)").arg(QString::fromUtf8(stream.msg ? stream.msg : "")));
            }
        }
    }

private:
    qint64 fail(QString& error, qsizetype offset, const QString& message) const
    {
        error = CTrackFormat::byteError(path, offset, message);
        return -1;
    }

    const QString& path;
    const QByteArray& data;
    const qint64 bombLimit;
    z_stream stream{};
};

} // namespace

bool CGzipInflater::recognise(const QByteArray& data)
{
    return data.startsWith("\x1F\x8B");
}

bool CGzipInflater::inflate(const QString& path, const QByteArray& data, qint64 limit, QByteArray& text, QString& error)
{
    QByteArray scratch(kScratchBytes, Qt::Uninitialized);
    const qint64 size = CInflatePass(path, data).run(scratch.data(), scratch.size(), true, limit, error);
    if (size < 0)
        return false;
    scratch = QByteArray();
    text = QByteArray(size, Qt::Uninitialized);
    return CInflatePass(path, data).run(text.data(), size, false, limit, error) == size;
}
