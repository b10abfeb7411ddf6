#ifndef CSURFACEMAP_H
#define CSURFACEMAP_H

#include "CSurface.h"

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include "CChunkRows.h"

#include <QPainterPath>
#include <QPointF>
#include <QRect>

class QFontMetrics;

class QPainter;

// A picture of a surface database: every chunk a line in the colour of its
// surface class or way type, in an equirectangular projection scaled by the
// cosine of the middle latitude, under a title line and above a band with the
// legend, a scale bar and the attribution, which never cover the map.
//
// Longitude and latitude are both linear in the pixels, so the map is plain
// WGS 84 longitude and latitude (EPSG:4326) with pixels that are wider in
// degrees than high; the world file states exactly that.
//
// The rows stream past once, so a large database never sits in memory
// whole; the classification of their tags comes from the caller.
class CSurfaceMap
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceMap)

public:
    enum by_e { eByClass, eByWayType };

    struct options_t
    {
        QRectF area; // degrees, x = longitude, y = latitude
        int width = 2000;
        by_e by = eByClass;
        QString title;
    };

    struct legend_t
    {
        QColor colour;
        QString name;
        bool noData = false; // hatched where it fills an area
    };

    // Narrower, the legend does not fit; the height follows the area and may
    // be less. Above the maximum the image alone would take hundreds of
    // megabytes.
    static constexpr int kMinWidth = 64;
    static constexpr int kMaxSide = 10000;

    // The height that keeps the area's proportions on the ground at the
    // middle latitude; 0 when the area has no extent.
    static qint64 heightFor(const QRectF& area, int width);
    // A flat area is shown with more latitude around it, up to this height.
    static int minMapHeight(int width) { return qMax(32, width / 4); }

    // Neither a class nor a way type: a neutral grey, apart from each of
    // their colours, also from the grey of "other".
    static QColor noDataColour();
    // A swatch of the legend or a stretch of a band: the entry's colour,
    // hatched when it stands for no data, so that it reads as nothing there.
    static void fillKey(QPainter& painter, const QRectF& rect, const legend_t& key);

    // The step from one longitude to the next the short way, across the 180th
    // meridian where that is shorter, as the reader samples a segment.
    static double lonStep(double from, double to)
    {
        const double step = to - from;
        return step > 180.0 ? step - 360.0 : step < -180.0 ? step + 360.0 : step;
    }

    // The area's longitudes may reach past the 180th meridian (up to one
    // turn in all), so that a map across it shows both sides next to each
    // other; dbBox is the box of all the database's nodes.
    bool render(CChunkRows& tables, const QRectF& dbBox, const QHash<int, CSurface::info_t>& infoByTag, const options_t& options);

    const QImage& image() const { return picture; }
    // Where a point falls in the map part (mapRect()) of the picture drawn
    // last. Inline: every node of every chunk goes through it.
    QPointF pixelOf(double lat, double lon) const { return QPointF((lon - shown.left()) * scaleX, (shown.bottom() - lat) * scaleY); }
    // A longitude, moved by a turn where needed, in the turn around the
    // middle of the area drawn last, where pixelOf places it; it may lie up
    // to a turn outside that.
    double lonInView(double lon) const { return lon < west ? lon + 360.0 : lon >= west + 360.0 ? lon - 360.0 : lon; }
    // The colours present in the picture, in the order of their values.
    const QList<legend_t>& legend() const { return entries; }
    qint64 chunksDrawn() const { return drawn; }
    // The area the map shows (the one asked for, taller when it was flat)
    // and where the map lies in the picture.
    QRectF shownArea() const { return shown; }
    QRect mapRect() const { return QRect(0, titleHeight, options.width, mapHeight); }
    // The six lines of an ESRI world file for the picture, in degrees:
    // pixel width, two rotations, minus the pixel height, and the centre of
    // the upper left pixel of the whole picture.
    QByteArray worldFile() const;
    QString errorString() const { return error; }
    // Whether the error is one of reading the chunks, which the message
    // does not name, rather than of the picture.
    bool readFailed() const { return fromRead; }

private:
    bool layOut(qint64 naturalHeight);
    // The chunks into the map part; false when their rows could not be read.
    bool drawChunks(QPainter& painter, CChunkRows& tables, const QRectF& dbBox);
    bool streamChunks(CChunkRows& tables, const QRectF& dbBox, QPainter& painter);
    int legendRows(const QList<legend_t>& shown, const QFontMetrics& metrics) const;
    void addChunk(const CChunkRows::row_t& row);
    void addClipped(QPainterPath& path, double shift) const;
    bool repeatsDot(int key);
    void strokePaths(QPainter& painter);
    int keyOf(qint32 tag) const;
    void drawTitle(QPainter& painter) const;
    void drawLegend(QPainter& painter);
    void drawScaleBar(QPainter& painter) const;
    void drawAttribution(QPainter& painter) const;

    options_t options;
    QHash<int, int> keyByTag;
    QList<legend_t> keys;
    QList<bool> present;
    QList<QPointF> points;
    QList<QPainterPath> paths; // by key
    qint64 pathChunks = 0;
    QByteArray dots; // per pixel: 1 + the key of the last one-pixel chunk there
    double scaleX = 0.0, scaleY = 0.0;
    int fontPixels = 12;
    QRectF shown;
    double west = -180.0; // the start of the turn of longitudes around the map's middle
    int titleHeight = 0, mapHeight = 0, bandHeight = 0;
    bool attributionBelow = false; // a line of its own under the scale bar
    QRectF clipArea; // map pixels, a little beyond the map

    QImage picture;
    QList<legend_t> entries;
    qint64 drawn = 0;
    bool fromRead = false;
    QString error;
};

#endif // CSURFACEMAP_H
