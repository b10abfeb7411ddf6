#ifndef CSURFACEPROFILECHART_H
#define CSURFACEPROFILECHART_H

#include "CSurfaceMap.h"
#include "CSurfaceProfile.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class CChunkRows;
class QPainter;

// The profile of a track as a picture a person reads at a glance: a title
// with the track's name and length, a band along the distance axis coloured
// by surface class and one by way type, kilometre ticks and a legend; on
// request, above them, the track drawn over the database's chunks in the
// style of CSurfaceMap, coloured by its classes and with kilometre marks at
// multiples of the ticks.
class CSurfaceProfileChart
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceProfileChart)

public:
    // What the map above the bands is drawn from: the database's chunks,
    // the classification of their tags and the track's polylines.
    struct map_t
    {
        CChunkRows* tables = nullptr;
        QRectF dbBox;
        QHash<int, CSurface::info_t> infoByTag;
        QList<CSurfaceProfile::polyline_t> polylines;
    };

    // Without a map, the picture holds the title, bands and legends alone.
    bool render(const CSurfaceProfile& profile, const QString& name, int width, const map_t* map);

    // Metres between the kilometre marks on the map: those between the ticks
    // below the bands, and at least a kilometre, so that a long track gets
    // fewer (every 2, 5, 10 ... km) and its labels do not crowd.
    static double markStep(double length);

    const QImage& image() const { return picture; }
    QString errorString() const { return error; }
    // Whether the error is one of reading the map's chunks.
    bool readFailed() const { return fromRead; }

private:
    struct run_t
    {
        double from = 0.0; // metres along
        double to = 0.0;
        int key = -1; // class or way type, -1 for no data
    };

    bool checkHeight(int width, qint64 height);
    bool renderMap(const map_t& map, const CSurfaceProfile& profile, const QRectF& area, int width);
    static QList<run_t> runsOf(const CSurfaceProfile& profile, bool byClass);
    void drawBand(QPainter& painter, const QRectF& band, const QList<run_t>& runs, bool byClass, double length) const;
    void drawTicks(QPainter& painter, const QRectF& band, double length) const;
    int drawLegend(QPainter* painter, int top, int width, const QString& title, const QList<CSurfaceMap::legend_t>& entries) const;

    QImage mapPicture;
    QImage picture;
    int fontPixels = 12;
    bool fromRead = false;
    QString error;
};

#endif // CSURFACEPROFILECHART_H
