/*
 * Keeps one terminal line up to date while a batch runs. start() must come before the first
 * show(), which takes the total and the elapsed time from it, and text() turns these figures into
 * the line. finish() ends the line only if one was drawn.
 */
#include "CTrackBatchProgress.h"

#include <cmath>

#include <unistd.h>

namespace {

// Milliseconds between two redraws: often enough to look alive, seldom
// enough to cost nothing.
constexpr qint64 kRedrawMs = 250;

QString duration(double seconds)
{
    // Rounded up, so that 0:00 appears only when nothing is left: 59.2 s gives "1:00", and 3661 s
    // gives "1:01:01" with the minutes padded to two digits.
    const qint64 s = qint64(std::ceil(seconds));
    const QString minutes =
        QStringLiteral("%1:%2").arg(s / 60 % 60, s >= 3600 ? 2 : 1, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return s >= 3600 ? QStringLiteral("%1:%2").arg(s / 3600).arg(minutes) : minutes;
}

} // namespace

CTrackBatchProgress::CTrackBatchProgress(std::FILE* stream, bool quiet)
    : stream(stream)
    , enabled(!quiet && ::isatty(::fileno(stream)))
{}

void CTrackBatchProgress::start(qsizetype tracks)
{
    total = tracks;
    clock.start();
}

QString CTrackBatchProgress::text(qsizetype done, qsizetype failed, qsizetype total, double seconds)
{
    const double rate = seconds > 0.0 ? double(done) / seconds : 0.0;
    // With 20 of 100 tracks done in 10 s the rate is 2 per second and the other 80 take "0:40".
    // Before the first track is done there is no rate to divide by, hence the dash.
    const QString left = done == total ? duration(0.0) : rate > 0.0 ? duration(double(total - done) / rate) : QStringLiteral("-");
    return tr("%1 of %2 tracks, %3 failed, %4 tracks/s, %5 left")
        .arg(done)
        .arg(total)
        .arg(failed)
        .arg(QString::number(rate, 'f', rate < 10.0 ? 1 : 0))
        .arg(left);
}

void CTrackBatchProgress::show(qsizetype done, qsizetype failed)
{
    if (!enabled)
        return;
    const qint64 now = clock.elapsed();
    // The initial -1 lets the first call draw at once, and the last track is drawn however recent
    // the previous redraw.
    if (done < total && lastDrawn >= 0 && now - lastDrawn < kRedrawMs)
        return;
    lastDrawn = now;
    drawn = true;
    // Back to the start of the line, the text, and the rest of the old line cleared.
    const QByteArray line = "\r" + text(done, failed, total, double(clock.nsecsElapsed()) / 1e9).toLocal8Bit() + "\x1b[K";
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stream);
    std::fflush(stream);
}

void CTrackBatchProgress::finish()
{
    if (!drawn)
        return;
    std::fputc('\n', stream);
    std::fflush(stream);
    drawn = false;
}
