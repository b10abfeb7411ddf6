#include "CInfoPictureJob.h"

#include "CChunkRows.h"
#include "CEchoedText.h"
#include "CInfoSource.h"
#include "COutputFiles.h"
#include "CSurfaceInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// A default area leaves this share of its extent free on each side, so that
// ways on the edge of the database are not cut by the frame.
constexpr double kPaddingShare = 0.02;
constexpr double kMinPadding = 0.0005; // degrees, for a database of one spot

QRectF paddedArea(const QRectF& box)
{
    const double padLon = qMax(kMinPadding, box.width() * kPaddingShare);
    const double padLat = qMax(kMinPadding, box.height() * kPaddingShare);
    const double minLon = qMax(-180.0, box.left() - padLon), maxLon = qMin(180.0, box.right() + padLon);
    const double minLat = qMax(-90.0, box.top() - padLat), maxLat = qMin(90.0, box.bottom() + padLat);
    return QRectF(minLon, minLat, maxLon - minLon, maxLat - minLat);
}

} // namespace

CInfoPictureJob::CInfoPictureJob(const SurfaceInfo::options_t& options)
    : options(options)
{}

// Beside the picture with its suffix replaced, where GDAL and QGIS look.
QString CInfoPictureJob::worldFileOf(const QString& png)
{
    const QFileInfo info(png);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pgw"));
}

QStringList CInfoPictureJob::outputs() const
{
    return {options.png, worldFileOf(options.png)};
}

bool CInfoPictureJob::read(CInfoSource& source)
{
    if (!source.open()) {
        error = source.errorString();
        return false;
    }
    rows = source.chunks();
    if (!rows) {
        error = source.errorString();
        return false;
    }
    this->source = &source;
    return true;
}

bool CInfoPictureJob::create(COutputFiles& outputs)
{
    png = outputs.create(options.png);
    pgw = png ? outputs.create(worldFileOf(options.png)) : nullptr;
    return pgw;
}

bool CInfoPictureJob::write()
{
    const QString region = source->region();
    const QDateTime osmTime = source->osmTimestamp();
    const QString title = osmTime.isValid() ? CSurfaceInfo::tr("%1, OpenStreetMap data of %2").arg(region, osmTime.toString(Qt::ISODate))
                                            : region;
    const QRectF area = options.bbox.value_or(paddedArea(source->boundingBox()));
    if (!map.render(*rows, source->boundingBox(), rows->classifiedTags(), {area, options.width, options.by, title})) {
        error = map.readFailed() ? source->chunksError() : map.errorString();
        return false;
    }
    // Encoded in memory, where it cannot fail half-way, then written in one
    // go: a full disk is then the file's error with its cause.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !map.image().save(&buffer, "PNG")) {
        error = CSurfaceInfo::tr("Failed to write %1: the picture could not be encoded").arg(CEchoedText::of(options.png));
        return false;
    }
    if (png->write(encoded) != encoded.size()) {
        error = CSurfaceInfo::tr("Failed to write %1: %2").arg(CEchoedText::of(options.png), png->errorString());
        return false;
    }
    const QByteArray world = map.worldFile();
    if (pgw->write(world) != world.size()) {
        error = CSurfaceInfo::tr("Failed to write %1: %2").arg(CEchoedText::of(worldFileOf(options.png)), pgw->errorString());
        return false;
    }
    return true;
}

void CInfoPictureJob::report(QTextStream& out, QTextStream& err) const
{
    Q_UNUSED(out);
    err << CSurfaceInfo::tr("%1: %2 x %3 pixels, %4 chunks")
               .arg(CEchoedText::of(options.png))
               .arg(map.image().width())
               .arg(map.image().height())
               .arg(map.chunksDrawn())
        << '\n';
    for (const CSurfaceMap::legend_t& entry : map.legend())
        err << QStringLiteral("  ") + entry.colour.name(QColor::HexRgb).toUpper() + QStringLiteral("  ") + entry.name << '\n';
}
